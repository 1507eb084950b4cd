#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The payment plan of the document on the NFS-e screen: lines of plan, due date and value kept in memory
// until the document is saved. A single line of plan 1 follows the net value by itself; instalments are
// generated from the answer of the instalment dialog.
namespace pellurix::nfse {

struct LinhaPlanoTelaNFSe {
    int codigoPlano = 0;
    QString nomePlano;
    QDateTime vencimento; // a down payment is due now (date and time); the instalments on a day
    Decimal valor;
};

// What the instalment dialog answered, read from its text.
struct EspecificacaoParcelas {
    bool todoDia = false; // "T": day N of every month; "C": every N days
    bool comEntrada = false;
    int quantidade = 0;
    QString plano;
    QString dias; // days between instalments, or the day of the month
    QString planoEntrada;
    QDate inicio; // invalid when the dialog gave no date
    Decimal entrada;
};
// Nothing when the text is empty (the dialog was cancelled) or has not the dialog's shape.
std::optional<EspecificacaoParcelas> Le_Especificacao_Parcelas(const QString& texto);

// The due dates of the instalments and the value of each line. Lines: the down payment first (when above 0),
// then the instalments.
struct ParcelasGeradas {
    QList<LinhaPlanoTelaNFSe> linhas;
};
// `nomePlano` gives a plan's name; `dataRps` and `hoje` place the first due date; `casas` is the money's
// places.
ParcelasGeradas Gera_Parcelas_NFSe(const EspecificacaoParcelas& e, const Decimal& liquido, const QDate& dataRps,
    const QDateTime& agora, int casas, const std::function<QString(int)>& nomePlano);

// The difference between the net value and the plan total ("Falta:" / "Ultrapassou:").
struct DiferencaPlano {
    Decimal valor; // never negative
    bool ultrapassou = false;
};

class PlanoPagamentoNFSe {
public:
    const QList<LinhaPlanoTelaNFSe>& linhas() const { return m_linhas; }
    Decimal total() const;
    DiferencaPlano diferenca(const Decimal& liquido) const;

    // The automatic single line (only while the document may change): emptied for a net value of 0 or below;
    // none or a single line of plan 1 becomes plan 1 due today for the net value; one line of another plan
    // takes the net value; two or more stay.
    void ajustarPadrao(const Decimal& liquido, const QString& nomePlano1, const QDate& hoje);

    // Changes made by the user; each marks the plan as changed.
    void acrescentar(const LinhaPlanoTelaNFSe& linha);
    void alterar(int indice, const LinhaPlanoTelaNFSe& linha);
    void excluir(int indice);
    void substituir(const QList<LinhaPlanoTelaNFSe>& linhas);

    // The lines of a stored document: the plan counts as unchanged.
    void carregar(const QList<LinhaPlanoTelaNFSe>& linhas);
    void limpar();

    bool alterado() const { return m_alterado; }

private:
    QList<LinhaPlanoTelaNFSe> m_linhas;
    bool m_alterado = false;
};

} // namespace pellurix::nfse
