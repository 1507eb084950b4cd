#include "shared/caixa/ExclusaoDaVenda.h"

#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QList>
#include <QSqlQuery>

namespace pellurix {

namespace {

// A register day the deleted sale's money leaves, and what of it counts there.
struct DiaDaExclusao {
    DiaDeCaixa dia;
    QString oQue;
};

// The document's own money counts in its shift's day, unless it is the note of an order or a service order.
bool temDinheiroProprio(qint64 chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC B WHERE B.CHAVE_TABELA = ? AND NOT ")
                                  + Sql_Nota_De_Pedido_Ou_OS(QStringLiteral("B")),
               { chave })
               .toInt()
        > 0;
}

QList<DiaDaExclusao> diasDaVenda(qint64 chave)
{
    QList<DiaDaExclusao> dias;
    if (temDinheiroProprio(chave)) {
        if (const std::optional<DiaDeCaixa> daVenda = Dia_Em_Que_A_Venda_Conta(chave))
            dias << DiaDaExclusao { *daVenda, QStringLiteral("O documento conta nele") };
    }
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT DATA_PAGAMENTO, TURNO_CAIXA, DEPARTAMENTO_CAIXA, OPERADOR_CAIXA, "
                                                "FILIAL, NUMERO_DUPLIC FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? AND "
                                                "SITUACAO = 'Q' AND DATA_PAGAMENTO IS NOT NULL ORDER BY ORDEM"),
        { chave });
    while (q.next())
        dias << DiaDaExclusao {
            Dia_Caixa_Da_Baixa(q.value(0).toDate(), q.value(1), q.value(2), q.value(3), q.value(4).toInt()),
            QStringLiteral("A conta a receber ") + textoDoCampo(q, 5).trimmed() + QStringLiteral(" foi baixada nele")
        };
    return dias;
}

} // namespace

std::optional<QString> Recusa_Caixa_Da_Venda_Excluida(qint64 chave)
{
    for (const DiaDaExclusao& d : diasDaVenda(chave)) {
        if (Dia_Caixa_Fechado(d.dia))
            return Texto_Turno_Fechado(d.dia) + QLatin1Char('|') + d.oQue
                + QStringLiteral(", e um caixa fechado não muda: o documento não pode mais ser excluído.");
    }
    return std::nullopt;
}

void Toma_Caixa_Da_Venda_Excluida(qint64 chave, TDescTransacao& transacao)
{
    QList<DiaDaExclusao> dias;
    {
        const TransacaoEmUso emUso(transacao);
        dias = diasDaVenda(chave);
    }
    for (const DiaDaExclusao& d : dias) {
        // A day never opened holds no closing to keep; one closed is held as it is and the deletion refused.
        if (!Toma_Dia_Caixa_Aberto(d.dia, QStringLiteral("A"), transacao)
            && Toma_Dia_Caixa(d.dia, QStringLiteral("F"), QStringLiteral("F"), transacao))
            throw CaixaFechado(d.dia.data);
    }
}

} // namespace pellurix
