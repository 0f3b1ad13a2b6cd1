/*
 * Builds a ProductInput from raw form values by trimming every text, clamping the sort value and
 * lower-casing the pinyin. It can then give the category value to bind and the first failing field
 * check.
 */
#include "database/productinput.h"

ProductInput ProductInput::normalized(const QString &name, int categoryId,
                                      const QString &unitType, double unitPrice,
                                      const QString &code, const QString &barcode, int sort,
                                      const QString &imageSourcePath,
                                      const QString &searchPinyin)
{
    ProductInput input;
    input.name = name.trimmed();
    input.categoryId = categoryId;
    input.unitType = unitType.trimmed();
    input.unitPrice = unitPrice;
    input.code = code.trimmed();
    input.barcode = barcode.trimmed();
    // A negative sort is clamped: -5 becomes 0, while 7 stays 7.
    input.sort = sort < 0 ? 0 : sort;
    input.imageSourcePath = imageSourcePath.trimmed();
    input.searchPinyin = normalizedPinyin(searchPinyin);
    return input;
}

QString ProductInput::normalizedPinyin(const QString &searchPinyin)
{
    return searchPinyin.trimmed().toLower();
}

QVariant ProductInput::boundCategoryId() const
{
    // A categoryId of 0 or below binds as a null int, so the column receives NULL rather than the
    // number.
    return hasCategory() ? QVariant(categoryId) : QVariant(QMetaType::fromType<int>());
}

QString ProductInput::validationError() const
{
    if (name.isEmpty())
        return QStringLiteral("商品名称不能为空");
    if (unitType.isEmpty())
        return QStringLiteral("商品单位不能为空");
    // A price of 0 is accepted; only negative prices fail.
    if (unitPrice < 0)
        return QStringLiteral("商品单价不能小于 0");
    return {};
}
