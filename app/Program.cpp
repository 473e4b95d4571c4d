#include "app/Program.h"

#include "app/Unit1.h"
#include "app/Unit16.h"
#include "app/Unit17.h"
#include "platform/widgets/Unit2.h"
#include "platform/widgets/Unit30.h"
#include "platform/widgets/Unit31.h"
#include "app/Unit33.h"
#include "platform/widgets/Unit35.h"
#include "platform/widgets/Unit37.h"
#include "platform/widgets/Unit38.h"
#include "app/Unit39.h"
#include "app/Unit46.h"
#include "platform/widgets/Unit5.h"
#include "app/Unit6.h"
#include "masterdata/Unit10.h"
#include "masterdata/Unit11.h"
#include "masterdata/Unit12.h"
#include "masterdata/Unit13.h"
#include "masterdata/Unit14.h"
#include "masterdata/Unit9.h"
#include "masterdata/Unit3.h"
#include "masterdata/Unit4.h"
#include "trade/Unit15.h"
#include "trade/Unit18.h"
#include "trade/Unit20.h"
#include "trade/Unit32.h"
#include "trade/Unit7.h"
#include "trade/Unit8.h"
#include "protocols/ProtocolServices.h"
#include "protocols/Unit19.h"
#include "protocols/Unit21.h"
#include "protocols/Unit22.h"
#include "protocols/Unit23.h"
#include "protocols/Unit24.h"
#include "protocols/Unit25.h"
#include "protocols/Unit26.h"
#include "protocols/Unit34.h"
#include "protocols/Unit40.h"
#include "protocols/Unit41.h"
#include "protocols/Unit42.h"
#include "protocols/Unit43.h"
#include "protocols/Unit44.h"
#include "techdocs/Unit27.h"
#include "techdocs/Unit29.h"
#include "techdocs/Unit28.h"
#include "techdocs/Unit45.h"

#include <QLineEdit>

#include <functional>
#include <vector>

namespace {
std::vector<std::function<void()>>& destroyers()
{
    static std::vector<std::function<void()>> d;
    return d;
}

template <class T>
void create(T*& global)
{
    global = new T();
    destroyers().push_back([&global] {
        delete global;
        global = nullptr;
    });
}

}  // namespace

void createAllForms()
{
    create(Form1);
    create(Form2);
    create(Form3);
    create(Form4);
    create(Form5);
    create(Form6);
    create(Form9);
    create(Form10);
    create(Form11);
    create(Form12);
    create(Form13);
    create(Form14);
    create(Form16);
    create(Form15);
    create(Form8);
    create(Form7);
    create(Form17);
    create(Form18);
    create(Form20);
    create(Form28);
    // A new documentation is made for a job chosen in the jobs register.
    Form28->ChooseJob = []() -> std::optional<TForm28::Job> {
        if (!Form6->Choose())
            return std::nullopt;
        return TForm28::Job{Form6->Dbf1->value(QStringLiteral("_naz_klien")), Form6->Dbf1->value(QStringLiteral("_naz_rob"))};
    };
    create(Form32);
    create(Form27);
    create(Form29);
    create(Form30);
    create(Form31);
    create(Form33);
    create(Form35);
    create(Form37);
    create(Form38);
    create(Form39);
    create(Form45);
    create(Form46);
    // Protocols: the point dialogs, the instrument picker, both editors, then the register.
    create(Form22);
    create(Form23);
    create(Form24);
    create(Form25);
    create(Form26);
    create(Form34);
    create(Form40);
    create(Form42);
    create(Form43);
    create(Form44);
    create(Form19);
    create(Form41);
    create(Form21);
    setSwitchboardChooser([] { return Form27->ChooseSwitchboardCircuits(); });
}

void destroyAllForms()
{
    auto& d = destroyers();
    while (!d.empty()) {
        d.back()();
        d.pop_back();
    }
}
