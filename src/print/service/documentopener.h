#pragma once

#include <QUrl>

// Opens a written file in the desktop's viewer. Tests install their own so
// that no viewer starts.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

class DesktopDocumentOpener : public DocumentOpener
{
public:
    void open(const QUrl &url) override;
};
