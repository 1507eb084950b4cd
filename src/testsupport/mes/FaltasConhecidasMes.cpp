#include "testsupport/mes/FaltasConhecidasMes.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace pellurix::mes {

namespace {

struct FaltaConhecidaMes {
    const char* falta;
    QRegularExpression falhas;
    bool emTodoMes; // every month meets it; otherwise only some (it hangs on the timing of the failures)
};

const FaltaConhecidaMes kFaltasConhecidasMes[] = {
    // The inventory at a past date undoes every VENDA 'S' document as a sale: the order and the NFC-e issued from
    // it both (its goods counted back twice), and not the invoice whose goods left (VENDA 'N').
    { "inventário numa data desfaz a NFC-e emitida do pedido e não desfaz a NF-e",
        QRegularExpression(QStringLiteral("^inventário de abertura: produto \\S+ com ")), true },
};

} // namespace

FalhasDoMesSeparadas separarFaltasConhecidas(const QStringList& falhas)
{
    FalhasDoMesSeparadas separadas;
    QSet<const FaltaConhecidaMes*> vistas;
    for (const QString& falha : falhas) {
        const auto conhecida = std::find_if(std::begin(kFaltasConhecidasMes), std::end(kFaltasConhecidasMes),
            [&](const FaltaConhecidaMes& f) { return f.falhas.match(falha).hasMatch(); });
        if (conhecida == std::end(kFaltasConhecidasMes)) {
            separadas.novas << falha;
        } else {
            separadas.conhecidas << falha;
            vistas.insert(conhecida);
        }
    }
    for (const FaltaConhecidaMes& f : kFaltasConhecidasMes)
        if (f.emTodoMes && !vistas.contains(&f))
            separadas.faltasAusentes << QString::fromUtf8(f.falta);
    return separadas;
}

} // namespace pellurix::mes
