// The wholesaler editor "Hurtownia": the wholesaler's data and its sales representative's,
// nine fields in upper case, any key accepted.
#pragma once
#include "platform/widgets/FieldEditor.h"

class WholesalerEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit WholesalerEditor(QWidget* parent = nullptr);
    ~WholesalerEditor() override;
};

extern WholesalerEditor* wholesalerEditor;
