#pragma once

#include "print/transports/spoolerapi.h"

// One opened spooler printer and the document and page started on it. Whatever
// is still open when the session ends is ended in the spooler's order (page,
// document, printer), so a failure at any step leaves nothing open. Read the
// spooler's error of a failed call before the session ends: the end calls
// replace it.
class SpoolerSession
{
public:
    // Takes over a handle that openPrinter gave.
    SpoolerSession(SpoolerApi *spooler, SpoolerHandle handle);
    ~SpoolerSession();
    SpoolerSession(const SpoolerSession &) = delete;
    SpoolerSession &operator=(const SpoolerSession &) = delete;

    // The spooler's job id, 0 when it refused the document.
    quint32 startDocument(const SpoolerDocInfo &info);
    bool startPage();
    // An end that fails counts as done all the same: it is not tried twice.
    bool endPage();
    bool endDocument();

private:
    SpoolerApi *m_spooler;
    SpoolerHandle m_handle;
    bool m_documentOpen = false;
    bool m_pageOpen = false;
};
