/*
 * Gives one call per entry over the shared name, quantity, date and memo dialogs. Each function
 * sets the caption and preset, shows the dialog modally through ui().showModal, and reads the
 * answer back only on mrOK. Because the dialog instances are shared, per-call settings such as
 * length limits are set on every call or restored afterwards.
 */
#include "platform/widgets/EntryDialogs.h"

#include "platform/widgets/UiServices.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/DateDialog.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/QuantityDialog.h"

#include <QLineEdit>

std::optional<QString> askName(const QString& caption, const QString& preset, int maxLength)
{
    // The previous limit is saved so the dialog gets it back after this call.
    const int before = nameDialog->nameEdit->maxLength();
    if (maxLength > 0)
        nameDialog->nameEdit->setMaxLength(maxLength);
    nameDialog->setWindowTitle(caption);
    nameDialog->nameEdit->setText(preset);
    const int result = ui().showModal(nameDialog);
    // The text is read before the old limit is restored, because setMaxLength truncates text
    // longer than the new limit.
    const QString text = nameDialog->nameEdit->text();
    nameDialog->nameEdit->setMaxLength(before);
    if (result != mrOK)
        return std::nullopt;
    return text;
}

std::optional<QString> askQuantityText(const QString& caption, const QString& preset)
{
    quantityDialog->setWindowTitle(caption);
    quantityDialog->quantityEdit->setText(preset);
    if (ui().showModal(quantityDialog) != mrOK)
        return std::nullopt;
    return quantityDialog->quantityEdit->text();
}

std::optional<Decimal> askQuantity(const QString& caption, const QString& preset)
{
    // The text call does the showing; the parsed value then comes from the same shared dialog.
    if (!askQuantityText(caption, preset))
        return std::nullopt;
    return quantityDialog->quantity();
}

std::optional<QString> askDate(const QString& caption)
{
    dateDialog->setWindowTitle(caption);
    if (ui().showModal(dateDialog) != mrOK)
        return std::nullopt;
    return dateDialog->dateText();
}

std::optional<QString> askMemo(const QString& caption, const QString& preset, int maxLength)
{
    memoDialog->setWindowTitle(caption);
    // The limit is set before the preset, so a longer preset is cut to it.
    memoDialog->maxLength = maxLength;
    memoDialog->setText(preset);
    if (ui().showModal(memoDialog) != mrOK)
        return std::nullopt;
    return memoDialog->text();
}
