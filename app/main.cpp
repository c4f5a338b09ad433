#include <QApplication>

#include "app/unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TForm1 form1;
    form1.show();
    return QApplication::exec();
}
