#include "staticprinterdiscovery.h"

StaticPrinterDiscovery::StaticPrinterDiscovery(QObject *parent) : IPrinterDiscovery(parent) {}
