/*
 * Wraps an opened printer handle so that the page, the document and then the printer are ended in
 * that order. Each flag is cleared before its end call, so ending twice, for example explicitly
 * and then in the destructor, calls the spooler only once.
 */
#include "print/transports/spoolersession.h"

SpoolerSession::SpoolerSession(SpoolerApi *spooler, SpoolerHandle handle)
    : m_spooler(spooler), m_handle(handle)
{
}

SpoolerSession::~SpoolerSession()
{
    endPage();
    endDocument();
    m_spooler->closePrinter(m_handle);
}

quint32 SpoolerSession::startDocument(const SpoolerDocInfo &info)
{
    const quint32 job = m_spooler->startDocPrinter(m_handle, info);
    m_documentOpen = job != 0;
    return job;
}

bool SpoolerSession::startPage()
{
    m_pageOpen = m_spooler->startPagePrinter(m_handle);
    return m_pageOpen;
}

bool SpoolerSession::endPage()
{
    if (!m_pageOpen)
        return true;
    m_pageOpen = false;
    return m_spooler->endPagePrinter(m_handle);
}

bool SpoolerSession::endDocument()
{
    if (!m_documentOpen)
        return true;
    m_documentOpen = false;
    return m_spooler->endDocPrinter(m_handle);
}
