#include "trade/TradeTexts.h"

#include "platform/CodePage.h"
#include "platform/FieldCaptions.h"
#include "platform/UiServices.h"

bool checkStorableText(const QString& caption, const QString& text)
{
    const QString error = unstorableTextMessage(CodePage(), caption, text);
    if (error.isEmpty())
        return true;
    ui().message(error);
    return false;
}
