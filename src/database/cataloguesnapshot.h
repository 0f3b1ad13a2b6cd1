#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "database/pagecontinuation.h"

// The product list as it stood at one moment, for a reader that goes through
// it page by page over several turns of the event loop while the station
// goes on writing (a synchronisation, a deletion, another process).
//
// Its pages are LocalDatabase's product list pages, read inside one read
// transaction on a connection of its own: in write-ahead-log mode SQLite
// shows that transaction the file as it was when it began, and lets every
// writer commit meanwhile. So a product created or deleted between two pages
// moves no other product from one page to the next.
class CatalogueSnapshot : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CatalogueSnapshot(QObject *parent = nullptr);
    // Lets the snapshot go: a reader taken down halfway holds no transaction.
    ~CatalogueSnapshot() override;

    // Takes the product list as it stands now, letting a snapshot still held
    // go first. False, with a warning, when the file cannot be read that way;
    // the pages are then LocalDatabase's own, as the list stands at each call.
    Q_INVOKABLE bool take();

    // A page of the product list as LocalDatabase.getProductList gives it,
    // of the snapshot while one is held.
    Q_INVOKABLE QVariantMap getProductList(const QString &keyword, int pageIndex, int pageSize);

    // Ends the read transaction; the writes since become visible to the next
    // snapshot.
    Q_INVOKABLE void release();

private:
    bool open(const QString &path);

    const QString m_connectionName;
    bool m_held = false;
    // Within one snapshot nothing changes, so each page goes on from the last.
    PageContinuation m_pages;
};
