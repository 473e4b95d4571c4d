// The client editor "Klient": one client's seven fields, all in upper case; tax number,
// postcode and telephone take only digits and "-".
#pragma once
#include "platform/widgets/FieldEditor.h"

class TForm11 : public FieldEditor {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
    ~TForm11() override;
};

extern TForm11* Form11;
