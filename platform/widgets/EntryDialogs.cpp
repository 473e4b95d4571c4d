#include "platform/widgets/EntryDialogs.h"

#include "platform/widgets/UiServices.h"
#include "platform/widgets/Unit2.h"
#include "platform/widgets/Unit31.h"
#include "platform/widgets/Unit37.h"
#include "platform/widgets/Unit5.h"

#include <QLineEdit>

std::optional<QString> AskName(const QString& caption, const QString& preset, int maxLength)
{
    const int before = Form2->Edit1->maxLength();
    if (maxLength > 0)
        Form2->Edit1->setMaxLength(maxLength);
    Form2->setWindowTitle(caption);
    Form2->Edit1->setText(preset);
    const int result = ui().showModal(Form2);
    const QString text = Form2->Edit1->text();
    Form2->Edit1->setMaxLength(before);
    if (result != mrOK)
        return std::nullopt;
    return text;
}

std::optional<QString> AskQuantityText(const QString& caption, const QString& preset)
{
    Form5->setWindowTitle(caption);
    Form5->Edit1->setText(preset);
    if (ui().showModal(Form5) != mrOK)
        return std::nullopt;
    return Form5->Edit1->text();
}

std::optional<Decimal> AskQuantity(const QString& caption, const QString& preset)
{
    if (!AskQuantityText(caption, preset))
        return std::nullopt;
    return Form5->Quantity();
}

std::optional<QString> AskDate(const QString& caption)
{
    Form31->setWindowTitle(caption);
    if (ui().showModal(Form31) != mrOK)
        return std::nullopt;
    return Form31->DateText();
}

std::optional<QString> AskMemo(const QString& caption, const QString& preset, int maxLength)
{
    Form37->setWindowTitle(caption);
    Form37->MaxLength = maxLength;
    Form37->SetText(preset);
    if (ui().showModal(Form37) != mrOK)
        return std::nullopt;
    return Form37->Text();
}
