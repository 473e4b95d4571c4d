// The client editor "Klient": one client's seven fields, all in upper case; tax number,
// postcode and telephone take only digits and "-".
#pragma once
#include "platform/widgets/FieldEditor.h"

class ClientEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit ClientEditor(QWidget* parent = nullptr);
    ~ClientEditor() override;
};

extern ClientEditor* clientEditor;
