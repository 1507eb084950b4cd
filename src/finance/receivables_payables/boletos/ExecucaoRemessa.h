#pragma once

#include "finance/receivables_payables/boletos/LayoutRemessa.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pellurix {

struct TDescTransacao;

// The steps of a remittance run, in order; the slip form follows them in its gauge.
enum class PassoRemessa { Numeros, Cabecalho, Detalhe, Faturado, NossoNumero, Fechamento, Rodape, Copia, Commit };

// The slip form's part of a run (TF_DupRecebEmitirBoletaGraf): its question and its steps inside the run's
// unit of work. The defaults are the form's own; a test driver derives from it.
class PassosRemessa {
public:
    virtual ~PassosRemessa() = default;
    // Before anything is drawn: issue again a slip already billed? (the question "BOLETA FATURADA").
    virtual bool confirmaReemissao(const BoletoRemessa& boleto);
    // Per-slip step: the receivable billed ("S") with its bearer bank.
    virtual void marcaFaturado(const BoletoRemessa& boleto, const QString& banco, TDescTransacao& transacao);
    // Closing step: a non-zero "Outras despesas" amount added to every receivable the run bills for the first
    // time (`boletos`: those of the list not billed before it).
    virtual void fechamento(
        const QList<BoletoRemessa>& boletos, const Decimal& outrasDespesas, TDescTransacao& transacao);
    // Where the run is (the gauge); raising here ends the run as a failure of that step.
    virtual void passo(PassoRemessa, int /*feitos*/, int /*total*/) { }
};

struct PedidoRemessa {
    QString banco; // the first three characters of the chosen bearer bank
    QList<BoletoRemessa> boletos; // the slip form's list, in its order
    Decimal outrasDespesas;
};

struct ResultadoRemessa {
    bool gerado = false;
    QString arquivo; // the file name in the bank's folder
    qint64 numeroRemessa = 0;
    QString caminho; // the final file, as the file system names it
    QStringList deixados; // the listed receivables no longer open when the run took them: not registered
};

// The codes of every listed slip (the slip form's preparation step), in its order.
void Prepara_Boletos(const ConfiguracaoBoleto& config, QList<BoletoRemessa>& boletos);

// The remittance run: one unit of work that writes the bank's file, marks its receivables billed and advances the
// bank's remittance number, daily sequence and (Safra) nosso-número counter. Runs of one bank are serialised by a
// database lock. The listed receivables are taken first, in the unit: one settled or deleted (at another
// workstation) since the screen listed it is left out of the file and named in the closing box, never registered.
// Any failure rolls everything back, counters included, and leaves no final file; the final file appears whole
// (temporary file, then rename) and is removed again when the commit fails. Messages as the slip form shows them.
ResultadoRemessa Gera_Arquivo_Remessa(PedidoRemessa pedido, PassosRemessa& passos);

// The width of the receivable's NOSSO_NUMERO: the longest form, Banco do Brasil's 17 digits, fits whole.
constexpr int kLarguraNossoNumeroGravado = 20;

// The nosso número a printed slip leaves on its receivable: with its check digit, without leading zeros ("1234-0").
QString Nosso_Numero_Impresso(const CodigosBoleto& codigos);

// Stores a slip's nosso número (first kLarguraNossoNumeroGravado characters) in its receivable, inside the
// caller's transaction; for Safra the counter of nosso números moves to the slip's number in the same
// transaction. True.
bool Grava_Nosso_Numero(
    TDescTransacao& transacao, const QString& banco, qint64 ordem, const QString& texto, qint64 numeroSafra = 0);

// The folder of the bank's remittance files ("Remessa\BancoBrasil\", "Remessa\Bradesco\", "Remessa\Safra\").
QString Pasta_Remessa(const QString& banco);

} // namespace pellurix
