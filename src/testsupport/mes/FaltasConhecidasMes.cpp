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
    // An NFC-e authorised while its answer was lost is cancelled as a duplicate by the contingency, but the note
    // with its protocol is never stored: the issued-notes report and the accountant's package leave it and its
    // cancellation out. Whether a month meets it hangs on which send loses its answer.
    { "NFC-e autorizada sem resposta e cancelada por duplicidade fica sem o XML autorizado",
        QRegularExpression(QStringLiteral("^(relatório de NFC-e emitidas: nota \\d{20}65\\d{22} do banco não listada|"
                                          "nota \\d{20}65\\d{22} do mês fora do anexo ao contador|"
                                          "cancelamento da nota \\d{20}65\\d{22} fora do anexo ao contador)$")),
        false },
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
