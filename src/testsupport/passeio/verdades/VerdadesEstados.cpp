#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

namespace {

// One state rule: the rows that break it, each told by its first column and the rule's words.
struct Regra {
    const char* sql;
    const char* texto; // "%1" is the row's first column, "%2" its second
};

// Each document is in a state its kind allows, and what it stores agrees with that state: a state reached by an
// allowed change leaves these together.
const Regra kRegrasDeEstado[] = {
    { "SELECT NR_PED_ORC_OS, TIPO_DOC FROM VEN_BASIC WHERE COALESCE(TIPO_DOC, '') NOT IN ('PED', 'ORC', 'OS', 'OSO', "
      "'ECF', 'NF', 'NFC', 'NFS')",
        "documento %1 de tipo \"%2\" desconhecido" },
    { "SELECT NR_PED_ORC_OS, CANCELADO FROM VEN_BASIC WHERE COALESCE(CANCELADO, 'N') NOT IN ('N', 'S')",
        "documento %1 com cancelado \"%2\"" },
    // A sale's states: open, closed, settled; a restaurant table's order has none until the table is closed.
    { "SELECT NR_PED_ORC_OS, STATUS FROM VEN_BASIC WHERE TIPO_DOC IN ('PED', 'OS') AND COALESCE(STATUS, '') NOT IN "
      "('A', 'F', 'Q') AND NOT (STATUS IS NULL AND MESA IS NOT NULL)",
        "venda %1 no estado \"%2\"" },
    { "SELECT NR_PED_ORC_OS, STATUS FROM VEN_BASIC WHERE TIPO_DOC IN ('PED', 'OS') AND STATUS = 'Q' AND DATA_QUITACAO "
      "IS NULL",
        "venda %1 quitada sem data de quitação" },
    // A service order open has not been closed: no closing date, no sale; closed or settled, it has both.
    { "SELECT NR_PED_ORC_OS, STATUS FROM VEN_BASIC WHERE TIPO_DOC = 'OS' AND STATUS = 'A' AND (DATA_FECHAMENTO IS NOT "
      "NULL OR VENDA = 'S') AND COALESCE(CANCELADO, 'N') <> 'S'",
        "O.S. %1 aberta com data de fechamento ou como venda" },
    { "SELECT NR_PED_ORC_OS, STATUS FROM VEN_BASIC WHERE TIPO_DOC = 'OS' AND STATUS IN ('F', 'Q') AND (DATA_FECHAMENTO "
      "IS NULL OR COALESCE(VENDA, 'N') <> 'S')",
        "O.S. %1 no estado \"%2\" sem data de fechamento ou sem ser venda" },
    { "SELECT NR_PED_ORC_OS, STATUS FROM VEN_BASIC WHERE TIPO_DOC IN ('ORC', 'OSO') AND VENDA = 'S'",
        "orçamento %1 como venda" },
    { "SELECT NUMERO_DUPLIC, SITUACAO FROM DUP_REC WHERE COALESCE(SITUACAO, '') NOT IN ('A', 'Q')",
        "conta a receber %1 no estado \"%2\"" },
    { "SELECT NUMERO_DUPLIC, SITUACAO FROM DUP_REC WHERE (SITUACAO = 'Q' AND DATA_PAGAMENTO IS NULL) OR (SITUACAO = "
      "'A' AND (DATA_PAGAMENTO IS NOT NULL OR COALESCE(VALOR_RECEBIDO, 0) <> 0))",
        "conta a receber %1 no estado \"%2\" com a data e o valor da baixa desencontrados" },
    { "SELECT NUMERO_DOC, SITUACAO FROM DUP_PAG WHERE COALESCE(SITUACAO, '') NOT IN ('A', 'Q')",
        "conta a pagar %1 no estado \"%2\"" },
    { "SELECT NUMERO_DOC, SITUACAO FROM DUP_PAG WHERE SITUACAO = 'Q' AND DATA_PAGAMENTO IS NULL",
        "conta a pagar %1 paga sem data de pagamento" },
    { "SELECT DATA || ' turno ' || TURNO, SITUACAO FROM AB_CAIX WHERE COALESCE(SITUACAO, '') NOT IN ('A', 'F')",
        "dia de caixa %1 no estado \"%2\"" },
    { "SELECT CHAVE_TRANSF, STATUS FROM TRF_BASIC WHERE STATUS = 'C' AND DATA_CANCELAMENTO IS NULL",
        "transferência %1 cancelada sem data de cancelamento" },
    { "SELECT CHAVE_COMPRA, TIPO FROM COM_BASIC WHERE COALESCE(TIPO, '') NOT IN ('NF', 'OC')",
        "compra %1 de tipo \"%2\"" },
    { "SELECT N.NR_PED_ORC_OS, T.STATUS_T1C44 FROM VEN_NFS_T1 T JOIN VEN_BASIC N ON N.CHAVE_TABELA = "
      "T.CHAVE_TABELA_T1C1 WHERE COALESCE(T.STATUS_T1C44, '') NOT IN ('A', 'C', 'P')",
        "NFS-e %1 no estado \"%2\"" },
};

QStringList conferirRegras(const Regra* inicio, const Regra* fim)
{
    QStringList falhas;
    for (const Regra* r = inicio; r != fim; ++r) {
        const QString modelo = QString::fromUtf8(r->texto);
        for (const Linha& l : linhas(QString::fromUtf8(r->sql)))
            falhas << (modelo.contains(QLatin1String("%2")) ? modelo.arg(texto(l.at(0)), texto(l.at(1)))
                                                            : modelo.arg(texto(l.at(0))));
    }
    return falhas;
}

// A cancelled document moves nothing: a cancelled sale counts as no sale, keeps no open transfer of its stock;
// a cancelled transfer and a deleted purchase leave nothing behind of them.
const Regra kRegrasDoCancelado[] = {
    // A note's cancellation marks only its row cancelled (its kind of sale stays, and the definition of a sale reads
    // the cancellation); an order's, a quote's or a coupon's takes the sale off the row too.
    { "SELECT NR_PED_ORC_OS, TIPO_DOC FROM VEN_BASIC WHERE CANCELADO = 'S' AND VENDA = 'S' AND COALESCE(TIPO_DOC, '') "
      "NOT IN ('NF', 'NFC', 'NFS')",
        "documento %1 cancelado e contado como venda" },
    { "SELECT B.NR_PED_ORC_OS, T.CHAVE_TRANSF FROM TRF_BASIC T JOIN VEN_BASIC B ON B.CHAVE_TABELA = T.CHAVE_VENDA "
      "WHERE B.CANCELADO = 'S' AND COALESCE(T.STATUS, '') <> 'C'",
        "venda %1 cancelada com a transferência automática %2 viva" },
    { "SELECT B.NR_PED_ORC_OS, B.TRANSF_AUTO FROM VEN_BASIC B JOIN TRF_BASIC T ON T.CHAVE_TRANSF = B.TRANSF_AUTO WHERE "
      "B.CANCELADO = 'S' AND COALESCE(T.STATUS, '') <> 'C'",
        "venda %1 cancelada com a transferência automática %2 viva" },
    { "SELECT DISTINCT I.CHAVE_COMPRA, I.CODIGO_PRODUTO FROM COM_ITENS I WHERE NOT EXISTS (SELECT 1 FROM COM_BASIC C "
      "WHERE C.CHAVE_COMPRA = I.CHAVE_COMPRA)",
        "linhas da compra %1 (produto %2) sem a compra" },
};

} // namespace

QList<Verdade> verdadesDosEstados()
{
    return {
        { QStringLiteral("estados.permitidos"), {},
            [](const ContextoVerdades&) {
                return conferirRegras(std::begin(kRegrasDeEstado), std::end(kRegrasDeEstado));
            } },
        { QStringLiteral("estados.cancelado_nao_move"), {},
            [](const ContextoVerdades&) {
                return conferirRegras(std::begin(kRegrasDoCancelado), std::end(kRegrasDoCancelado));
            } },
    };
}

} // namespace pellurix::passeio
