/*
 * The list stays empty until setPrinters is called, and discover answers a copy of it.
 */
#include "print/discovery/staticprinterdiscovery.h"

StaticPrinterDiscovery::StaticPrinterDiscovery(QObject *parent) : IPrinterDiscovery(parent) {}
