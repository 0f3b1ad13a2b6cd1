#pragma once

#include <QString>
#include <QVariant>

// The editable fields of a product, normalised the way they are stored.
struct ProductInput
{
    QString name;
    int categoryId = 0;
    QString unitType;
    double unitPrice = 0;
    QString code;
    QString barcode;
    int sort = 0;
    QString imageSourcePath;
    QString searchPinyin;

    static ProductInput normalized(const QString &name, int categoryId, const QString &unitType,
                                   double unitPrice, const QString &code, const QString &barcode,
                                   int sort, const QString &imageSourcePath,
                                   const QString &searchPinyin);

    static QString normalizedPinyin(const QString &searchPinyin);

    bool hasCategory() const { return categoryId >= 1; }
    // The id to bind: a null integer stands for "no category".
    QVariant boundCategoryId() const;

    // First failing check of name, unit and price, or an empty text.
    QString validationError() const;
};
