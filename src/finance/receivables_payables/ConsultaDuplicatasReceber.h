#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// The receivables consultation (DUP_REC): the list by status, invoiced flag, period, client and branch, and
// the marks (with their total) that the settlement of marked receivables takes. The marks live only in the
// consultation; every change to the receivables goes through the settlements.
namespace pellurix {

struct FiltroDuplicatasReceber {
    enum class Status { Todas, Quitadas, EmAberto };
    Status status = Status::EmAberto;
    QChar faturado = QLatin1Char('T'); // 'T' any, 'S' invoiced, 'N' not invoiced
    QDate de; // due date (payment date for the settled ones)
    QDate ate;
    int cliente = 0; // 0: every client
    int filial = 0; // 0: every branch
    QString historico; // not empty: the receivables whose history holds it, whatever their invoiced flag
};
// Open receivables of the logged branch due from today - 30 to today + 30.
FiltroDuplicatasReceber Filtro_Padrao_Duplicatas_Receber();

struct LinhaDuplicataReceber {
    qint64 ordem = 0;
    QString numero;
    QString nossoNumero;
    QString parcela;
    int cliente = 0;
    QString nomeCliente;
    QDate vencimento;
    QDate pagamento;
    Decimal valor;
    QString situacao; // "A" open, "Q" settled
    Decimal valorRecebido;
    Decimal acrescimos;
    Decimal descontos;
    QString nomeForma; // settled: the form it was received in; open: the plan it was sold on (MEIO_PGTO)
    QString nfOuPedido;
    QString historico;
    QString vinculoDoc; // VINCULO_DOC of the sale document, the "Ped./NF" it is linked to
    bool quitada() const { return situacao == QLatin1String("Q"); }
};

// Ordered by due date (payment date for the settled ones), or by history when searching it; then ORDEM.
QList<LinhaDuplicataReceber> Consulta_Duplicatas_Receber(const FiltroDuplicatasReceber& filtro);

// The columns the search box looks in, in the order of its options.
enum class CampoBuscaDuplicata { Numero, NomeCliente, Historico, NossoNumero, NotaFiscal };
// The first row whose column starts with the text, -1 when none.
int Busca_Linha_Duplicata(const QList<LinhaDuplicataReceber>& linhas, CampoBuscaDuplicata campo, const QString& texto);
// The number and the client's name also order the list by that column (ties keep their order).
void Ordena_Duplicatas(QList<LinhaDuplicataReceber>& linhas, CampoBuscaDuplicata campo);

// The marks of one reading of the list, lost when it is read again.
class MarcacaoDuplicatasReceber {
public:
    // F8: unmarks a marked row, marks an open one; a settled one is refused (told). True when it changed.
    bool alterna(const LinhaDuplicataReceber& linha);
    // "Marcar Todos": every open row marked (the settled ones listed to the user); false on an empty list.
    bool marcaTodas(const QList<LinhaDuplicataReceber>& linhas);
    void limpa();
    bool marcado(qint64 ordem) const { return m_ordens.contains(ordem); }
    const Decimal& total() const { return m_total; }
    // The marked rows in the order of the list.
    QList<qint64> ordens(const QList<LinhaDuplicataReceber>& linhas) const;

private:
    QSet<qint64> m_ordens;
    Decimal m_total;
};

} // namespace pellurix
