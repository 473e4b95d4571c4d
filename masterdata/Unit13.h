// The wholesaler editor "Hurtownia": the wholesaler's data and its sales representative's,
// nine fields in upper case, any key accepted.
#pragma once
#include "platform/widgets/FieldEditor.h"

class TForm13 : public FieldEditor {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;
};

extern TForm13* Form13;
