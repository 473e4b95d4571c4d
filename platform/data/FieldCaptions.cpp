/*
 * Builds the texts users see about stored fields: a caption for an internal field name, and the
 * messages for text too long for a field or holding a character the table's code page cannot
 * store. The length check comes before the code page check. The character named in a message is
 * widened by wholeCharacter to the whole grapheme around the first failing code unit, so half of a
 * surrogate pair, or a letter without its marks, is never shown alone.
 */
#include "platform/data/FieldCaptions.h"

#include "platform/data/CodePage.h"

#include <QHash>
#include <QTextBoundaryFinder>

QString fieldCaption(const QString& field)
{
    // One caption per field name; a name used by several tables means the same there.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("_symbol"), QStringLiteral("Symbol/Indeks")},
        {QStringLiteral("_nr_kat"), QStringLiteral("Nr.katalogowy")},
        {QStringLiteral("_kod"), QStringLiteral("Kod")},
        {QStringLiteral("_producent"), QStringLiteral("Producent")},
        {QStringLiteral("_naz_tow"), QStringLiteral("Nazwa towaru")},
        {QStringLiteral("_opis"), QStringLiteral("Opis")},
        {QStringLiteral("_jm"), QStringLiteral("J.m.")},
        {QStringLiteral("_ilosc"), QStringLiteral("Ilość")},
        {QStringLiteral("_ce_zak_ne"), QStringLiteral("Cena zakupu netto")},
        {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto")},
        {QStringLiteral("_st_vat"), QStringLiteral("VAT %")},
        {QStringLiteral("_vat"), QStringLiteral("Stawka VAT")},
        {QStringLiteral("_cena_brut"), QStringLiteral("Cena brutto")},
        {QStringLiteral("_cenazdnia"), QStringLiteral("Cena z dnia")},
        {QStringLiteral("_wart_nett"), QStringLiteral("Wartość netto")},
        {QStringLiteral("_wart_brut"), QStringLiteral("Wartość brutto")},
        {QStringLiteral("_nip"), QStringLiteral("NIP")},
        {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa firmy/klienta")},
        {QStringLiteral("_naz_hurt"), QStringLiteral("Nazwa hurtowni")},
        {QStringLiteral("_adres"), QStringLiteral("Adres/ulica")},
        {QStringLiteral("_poczta"), QStringLiteral("Poczta")},
        {QStringLiteral("_telefon"), QStringLiteral("Telefon")},
        {QStringLiteral("_email"), QStringLiteral("E-mail")},
        {QStringLiteral("_naz_hand"), QStringLiteral("Handlowiec")},
        {QStringLiteral("_tel_hand"), QStringLiteral("Tel. handlowca")},
        {QStringLiteral("_mail_hand"), QStringLiteral("E-mail handlowca")},
        {QStringLiteral("_data_rozp"), QStringLiteral("Data rozp. roboty")},
        {QStringLiteral("_data_zako"), QStringLiteral("Data zak. roboty")},
        {QStringLiteral("_status"), QStringLiteral("Status")},
        {QStringLiteral("_naz_rob"), QStringLiteral("Nazwa roboty")},
        {QStringLiteral("_mail_kli"), QStringLiteral("E-mail klienta")},
        {QStringLiteral("_stat_send"), QStringLiteral("Status wysyłki")},
        {QStringLiteral("_service"), QStringLiteral("Nazwa usługi")},
        {QStringLiteral("_nazwa_dok"), QStringLiteral("Nazwa dokumentu")},
        {QStringLiteral("_nazwa"), QStringLiteral("Nazwa")},
        {QStringLiteral("_notatka"), QStringLiteral("Notatka")},
        {QStringLiteral("_remarks"), QStringLiteral("Uwagi")},
    };
    // Lookup is by the lowercased name, so "_NAZ_ROB" finds the caption of "_naz_rob"; an unknown
    // name gives an empty string.
    return captions.value(field.toLower());
}

QString wholeCharacter(const QString& text, QChar unit)
{
    const qsizetype at = text.indexOf(unit);
    if (at < 0)
        return QString(unit);
    // Grapheme boundaries keep a surrogate pair, or a letter with its combining marks, together.
    // For example, with "e" at index 3 followed by a combining accent at 4 and the accent as
    // `unit`: at is 4, which is not a boundary, so start steps back to 3, end becomes 5, and the
    // result is text.mid(3, 2).
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(at);
    qsizetype start = at;
    // A unit at a boundary already starts its character; otherwise start steps back to the
    // boundary before it.
    if (!graphemes.isAtBoundary())
        start = graphemes.toPreviousBoundary();
    // The position is set again because toPreviousBoundary moved the finder.
    graphemes.setPosition(at);
    const qsizetype end = graphemes.toNextBoundary();
    // A failed boundary search (-1) or an empty range falls back to the bare unit.
    if (start < 0 || end <= start)
        return QString(unit);
    return text.mid(start, end - start);
}

QString unstorableCharacterMessage(const QString& caption, const QString& character)
{
    if (caption.isEmpty())
        return QStringLiteral("Tekst zawiera znak „%1”, którego nie można zapisać. Usuń go lub zamień.").arg(character);
    return QStringLiteral("Pole „%1” zawiera znak „%2”, którego nie można zapisać. Usuń go lub zamień.")
        .arg(caption, character);
}

QString unstorableTextMessage(const CodePage& codePage, const QString& caption, const QString& text)
{
    QString bad;
    // Only the first code unit of what encode reports in `bad` is used, widened to its whole
    // character in `text`; an empty `bad` is passed on as it is.
    if (codePage.encode(text, &bad))
        return {};
    return unstorableCharacterMessage(caption, bad.isEmpty() ? bad : wholeCharacter(text, bad.front()));
}

QString unstorableTextMessage(const CodePage& codePage, const QString& caption, const QString& text, int width)
{
    // text.size() counts UTF-16 code units, so a character outside the basic plane counts as two
    // toward `width`.
    if (width > 0 && text.size() > width)
        return QStringLiteral("Pole „%1” może mieć najwyżej %2 znaków (wpisano %3). Skróć tekst.")
            .arg(caption)
            .arg(width)
            .arg(text.size());
    return unstorableTextMessage(codePage, caption, text);
}
