#include "app/PlayerEnvironment.h"
#include "app/TForm1.h"
#include "app/TForm2.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    autorun::TForm1 form1(autorun::PlayerEnvironment::fromProcess());
    form1.FormCreate();
    autorun::TForm2 form2(&form1);
    form1.show();
    return application.exec();
}
