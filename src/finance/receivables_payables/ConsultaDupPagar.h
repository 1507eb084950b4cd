#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The payables consultation's list without its window: the payables due in a period (of one branch or all),
// ordered by due date, the search by a field, and the marks with their total.
namespace pellurix {

struct FiltroDuplicatasPagar {
    QDate de;
    QDate ate;
    int filial = 0; // 0: every branch
};
// From 30 days ago to 30 days ahead, the logged branch.
FiltroDuplicatasPagar Filtro_Padrao_Duplicatas_Pagar();

struct LinhaDuplicataPagar {
    qint64 chave = 0;
    QString tipoDoc; // "Cheque" / "Duplicata"
    QString numero;
    Decimal valor;
    QString situacao; // "A" / "Q"
    QString status; // "Aberta" / "Quitada"
    QString historico;
    QDate emissao;
    QDate vencimento;
    QDate pagamento;
    std::optional<Decimal> valorPago;
    Decimal acrescimos;
    Decimal descontos;
    int fornecedor = 0;
    QString nomeFornecedor;
    QString nrNfPedido;
    int contaPlano = 0;
    QString nomeConta;
    QString banco;
    QString nomeFilial;
    QString nomeCentroCusto;
    QString historicoDetalhado;
};

// Due dates within the period (both ends), the branch when given, ordered by due date.
QList<LinhaDuplicataPagar> Consulta_Duplicatas_Pagar(const FiltroDuplicatasPagar& filtro);

// The search fields of the option group ("F3 - Nr. duplicata" ... "F6 - Fornecedor").
enum class CampoBuscaPagar { Numero, NrNfPedido, Historico, Fornecedor };
// The list ordered by the field, and the first row whose field begins with the text (upper case); -1 when none.
void Ordena_Duplicatas_Pagar(QList<LinhaDuplicataPagar>& linhas, CampoBuscaPagar campo);
int Busca_Duplicata_Pagar(const QList<LinhaDuplicataPagar>& linhas, CampoBuscaPagar campo, const QString& texto);

// The marks of the list, by key, and their total. A settled row is refused with its box.
class MarcacaoDuplicatasPagar {
public:
    bool marcada(qint64 chave) const { return m_chaves.contains(chave); }
    // Marks or unmarks the row; false (after the box) for a settled row.
    bool alternar(const LinhaDuplicataPagar& linha);
    const Decimal& total() const { return m_total; }
    // The marked keys in the list's order.
    QList<qint64> chaves(const QList<LinhaDuplicataPagar>& linhas) const;
    void limpar();

private:
    QSet<qint64> m_chaves;
    Decimal m_total;
};

} // namespace pellurix
