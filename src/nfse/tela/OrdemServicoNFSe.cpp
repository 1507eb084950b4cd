/*
 * Turns a stored service order into the data of a new NFS-e. Le_OS_Para_NFSe passes the order
 * through a chain of refusals (type, branch, state, live note, services to bill) and, once past
 * them, sums its service items and has Descricao_NFSe_Da_OS word them. The checks run from the
 * cheap header row to the full document, so the items are loaded only for an order that may be
 * billed.
 */
#include "nfse/tela/OrdemServicoNFSe.h"

#include "services/CargaOS.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estados/EstadosDocumentos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QSqlQuery>

namespace pellurix::nfse {

namespace {

const QString kTituloOS = QStringLiteral("NFS-e da O.S.");

// Shows the reason and answers nothing, so that each refusal below is one return statement.
std::optional<OrdemParaNFSe> recusa(const QString& texto)
{
    ExibeMsg(texto, kTituloOS, MsgInformacao);
    return std::nullopt;
}

} // namespace

QString Descricao_NFSe_Da_OS(const QString& numero, const QList<ItemOS>& servicos)
{
    // Quantities are normalised before they are written: 2 of SERVICE and 1 of OTHER on OS02-12
    // give "O.S. OS02-12: 2 x SERVICE; 1 x OTHER".
    QStringList linhas;
    for (const ItemOS& i : servicos)
        linhas << QStringLiteral("%1 x %2").arg(i.qtde.normalizado().toString(), i.descricao.trimmed());
    return QStringLiteral("O.S. %1: %2").arg(numero, linhas.join(QStringLiteral("; ")));
}

std::optional<OrdemParaNFSe> Le_OS_Para_NFSe(int chave, int filial)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, CANCELADO FROM "
                                                "VEN_BASIC WHERE CHAVE_TABELA = ?"),
        { chave });
    // A key without a sale row gets the same refusal as a document of another type.
    if (!q.next() || textoDoCampo(q, 0).trimmed() != kTipoOS)
        return recusa(QStringLiteral("O documento escolhido não é uma O.S.: a NFS-e não será feita dele."));
    const QString numero = textoDoCampo(q, 1).trimmed();
    if (q.value(2).toInt() != filial)
        return recusa(QStringLiteral("A O.S. %1 é de outra filial: emita a NFS-e na filial dela.").arg(numero));
    const EstadoVenda estado
        = Estado_Venda(EspecieVenda::OrdemServico, textoDoCampo(q, 3), textoDoCampo(q, 4));
    if (estado == EstadoVenda::Aberta)
        return recusa(QStringLiteral("A O.S. %1 ainda está aberta: feche-a antes de emitir a NFS-e dos seus serviços.")
                          .arg(numero));
    // Open orders have left already, so whatever is neither closed nor settled is refused as
    // cancelled.
    if (estado != EstadoVenda::Fechada && estado != EstadoVenda::Quitada)
        return recusa(QStringLiteral("A O.S. %1 está cancelada: não será emitida NFS-e dela.").arg(numero));
    if (const std::optional<NotaDaVenda> viva = Primeira_Viva(Notas_Da_Venda(chave, FamiliaNota::Servicos)))
        return recusa(Texto_Venda_Ja_Tem_Nota(*viva));
    const std::optional<DocumentoOS> os = Carrega_Documento_OS(chave);
    if (!os)
        return recusa(QStringLiteral("O documento escolhido não é uma O.S.: a NFS-e não será feita dele."));
    OrdemParaNFSe ordem { chave, numero, os->cliente.codigo, {}, {} };
    QList<ItemOS> servicos;
    for (const ItemOS& item : os->itens) {
        // Products and blank lines stay out of both the sum and the description.
        if (item.servico() && !item.emBranco()) {
            servicos << item;
            ordem.valor += item.valorTotal();
        }
    }
    // Services that add up to zero are refused like an order without services.
    if (servicos.isEmpty() || ordem.valor <= Decimal())
        return recusa(QStringLiteral("A O.S. %1 não tem serviços a faturar na NFS-e.").arg(numero));
    ordem.descricao = Descricao_NFSe_Da_OS(numero, servicos);
    return ordem;
}

} // namespace pellurix::nfse
