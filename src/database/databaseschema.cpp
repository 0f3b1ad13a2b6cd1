/*
 * Lists, once, the DDL that brings a SQLite file to the schema version: the category, product,
 * inventory and log_entry tables, their indexes, and last the user_version stamp. Every table and
 * index statement uses IF NOT EXISTS, so running the list on a file that already has part of it
 * only adds what is absent. The list is built on the first call and the same reference is returned
 * after.
 */
#include "database/databaseschema.h"

namespace DatabaseSchema {

const QStringList &statements()
{
    // AUTOINCREMENT keeps the ids of deleted rows from being handed out again. The partial unique
    // indexes on code and barcode apply only to non-empty values, so any number of products may
    // keep the default empty text, while two equal non-empty codes are refused. The unique index
    // on inventory.product_id allows one stock row per product. The foreign keys declare that
    // deleting a category sets its products' category_id to NULL and that deleting a product
    // removes its stock row.
    static const QStringList list{
        QStringLiteral("CREATE TABLE IF NOT EXISTS category (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "name TEXT NOT NULL,sort INTEGER NOT NULL DEFAULT 0,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_category_name ON category(name);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS product (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "category_id INTEGER,name TEXT NOT NULL,pinyin TEXT NOT NULL DEFAULT '',"
                       "code TEXT NOT NULL DEFAULT '',barcode TEXT NOT NULL DEFAULT '',"
                       "img_url TEXT NOT NULL DEFAULT '',unit_type TEXT NOT NULL DEFAULT '',"
                       "unit_price NUMERIC NOT NULL DEFAULT 0,tag TEXT NOT NULL DEFAULT '',"
                       "sort INTEGER NOT NULL DEFAULT 0,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                       "FOREIGN KEY(category_id) REFERENCES category(id) ON DELETE SET NULL);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_product_category_id ON product(category_id);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_product_name ON product(name);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_product_pinyin ON product(pinyin);"),
        // Pages of the product list and of the stock rows come straight off
        // this index instead of sorting every product for each page.
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON product(sort ASC, id DESC);").arg(listOrderIndex),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_product_code ON product(code) WHERE code <> '';"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_product_barcode ON product(barcode) WHERE barcode <> '';"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS inventory (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "product_id INTEGER NOT NULL,quantity NUMERIC NOT NULL DEFAULT 0,"
                       "last_movement_type TEXT NOT NULL DEFAULT '',"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                       "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                       "FOREIGN KEY(product_id) REFERENCES product(id) ON DELETE CASCADE);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_inventory_product_id ON inventory(product_id);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS log_entry (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "name TEXT NOT NULL,weight NUMERIC NOT NULL DEFAULT 0,unit TEXT NOT NULL DEFAULT '',"
                       "unit_price NUMERIC NOT NULL DEFAULT 0,total_amount NUMERIC NOT NULL DEFAULT 0,"
                       "type TEXT NOT NULL DEFAULT '',"
                       "occurred_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_log_entry_occurred_at ON log_entry(occurred_at);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_log_entry_type ON log_entry(type);"),
        QStringLiteral("PRAGMA user_version = %1;").arg(version),
    };
    return list;
}

} // namespace DatabaseSchema
