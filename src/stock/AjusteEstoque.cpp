/*
 * Saves, deletes and lists manual stock adjustments, keeping the adjustment rows, the branch's
 * stock, the stock ledger and the audit trail in step. A typed code becomes a proposed line, the
 * set of lines is checked, and saving then writes each row and moves its stock under one shared
 * number. Deletion takes the rows of a number, archives them, gives the stock back and removes
 * them. Both writes run in one unit of work committed at the very end, wrapped in a retry that
 * starts the whole unit again after a conflict. Saving does not repeat the line checks, so they
 * must run first.
 */
#include "stock/AjusteEstoque.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/Texto.h"
#include "stock/ProdutosEstoque.h"

#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

// The match is exact: "e" or "E " is refused. Atualizar_Estoque trims and upper-cases before
// asking; Verifica_Ajuste passes the text as it came.
bool operacaoValida(const QString& operacao)
{
    return operacao == QLatin1String("E") || operacao == QLatin1String("S");
}

// Reads the columns by position, so the indexes 0 to 10 must follow the order of kSelecaoConsulta;
// a column added in the middle there shifts the ones after it here.
LinhaConsultaAjuste linhaDaConsulta(const QSqlQuery& q)
{
    LinhaConsultaAjuste l;
    l.ordem = q.value(0).toLongLong();
    l.numero = q.value(1).toLongLong();
    l.codigo = q.value(2).toString();
    l.nomeProduto = q.value(3).toString();
    l.data = q.value(4).toDate();
    l.qtde = decimalDoCampo(q, 5);
    l.valorUnitario = decimalDoCampo(q, 6);
    // Rounded to cents after multiplying, halves up: 1.5 at 0.33 is 0.495 and lists as 0.50.
    l.valorTotal = (l.qtde * l.valorUnitario).arredondado(2, Arredondamento::MeioParaCima);
    l.motivo = q.value(7).toString();
    l.usuario = q.value(8).toInt();
    l.filial = q.value(9).toInt();
    l.tipo = q.value(10).toString().trimmed();
    return l;
}

// The where clause is there so that callers can append their conditions with " and ...". The left
// join keeps an adjustment whose product is no longer in PRODUTOS, with an empty name.
const QString kSelecaoConsulta = QStringLiteral(
    "select A.ORDEM, A.NUMERO_AJUSTE, A.CODIGO_PRODUTO, P.NOME, A.DATA_AJUSTE, A.QTDE, A.VALOR_UNITARIO, "
    "A.MOTIVO_AJUSTE, A.CODIGO_USUARIO, A.FILIAL, A.TIPO_AJUSTE from AJUST_EST A "
    "left join PRODUTOS P on P.CODIGO = A.CODIGO_PRODUTO where A.ORDEM is not null");

// Declared ahead because the public wrappers below call them before their definitions.
qint64 gravaAjusteUmaVez(const QList<LinhaAjuste>& linhas, const QString& operacao);
void excluiAjusteUmaVez(qint64 numero);

} // namespace

std::optional<LinhaAjuste> Linha_Do_Produto(const QString& digitado)
{
    // The typed text may be a barcode or another form, so it is first resolved to the product's
    // own code, and that code fetches the row.
    const QString codigo = Localiza_CodigoProduto(digitado.trimmed());
    if (codigo.isEmpty())
        return std::nullopt;
    QSqlQuery q
        = Executa_Select(QStringLiteral("select CODIGO, NOME, MEDIDA from PRODUTOS where CODIGO = ?"), { codigo });
    if (!q.next())
        return std::nullopt;
    LinhaAjuste linha;
    linha.codigo = q.value(0).toString();
    linha.nome = q.value(1).toString();
    linha.medida = q.value(2).toString();
    // A quantity of 1 lets an untouched new line pass the quantity check in Verifica_Ajuste.
    linha.qtde = Decimal(1);
    linha.valorUnitario = Preco_1_Produto(linha.codigo);
    return linha;
}

// Stops at the first failure and returns it; an empty result means the adjustment can be saved.
std::optional<FalhaAjuste> Verifica_Ajuste(QList<LinhaAjuste>& linhas, const QString& operacao)
{
    // Removes from the caller's own list, even when a later check fails. The line index in a
    // failure counts in the shortened list: with codes "0", "A", "B" and no quantity on "B", the
    // index is 1, not 2.
    linhas.removeIf([](const LinhaAjuste& l) { return l.codigo.trimmed() == QLatin1String("0"); });
    if (linhas.isEmpty())
        return FalhaAjuste { QStringLiteral("Nenhum produto foi informado."), QStringLiteral("ATENÇÃO") };
    if (!operacaoValida(operacao))
        return FalhaAjuste { QStringLiteral("ERRO FATAL, sOperacao tem que ser S ou E (saida ou entrada)"),
            QStringLiteral("ERRO FATAL") };
    // Every line, not only the last: a line of 0 would be saved moving nothing and a negative one backwards.
    for (int i = 0; i < linhas.size(); ++i) {
        // Decimal() is zero. Quantity is tested before code, so a line lacking both reports the
        // quantity.
        if (linhas[i].qtde <= Decimal())
            return FalhaAjuste { QStringLiteral("A quantidade do produto não pode ser em branco. Tente novamente."),
                QStringLiteral("ERRO QUANT. DO PRODUTO"), i, true };
        if (linhas[i].codigo.trimmed().isEmpty())
            return FalhaAjuste { QStringLiteral("O código do produto não pode ser em branco. Tente novamente."),
                QStringLiteral("ERRO CÓD. DO PRODUTO"), i, false };
    }
    return std::nullopt;
}

void Atualizar_Estoque(const QString& codigo, const QString& operacao, TDescTransacao& transacao,
    const Decimal& quantidade, int filial, const OrigemEstoque& origem)
{
    const QString op = operacao.trimmed().toUpper();
    if (!operacaoValida(op))
        throw Erro(
            QStringLiteral("ERRO FATAL! oOpera tem que ser S ou E (Saida ou Entrada) na funcao Atualizar_Estoque()"));
    if (quantidade <= Decimal())
        throw Erro(QStringLiteral("ERRO FATAL! oQtde tem que ser maior que 0 (ZERO) na funcao Atualizar_Estoque()"));
    const bool entrada = op == QLatin1String("E");
    // The direction travels as the sign of the quantity: 3 with "S" goes on as -3. That is why a
    // quantity not above 0 is refused first, as a negative one would turn an exit into an entry.
    Move_Estoque_Filial(codigo, filial, entrada ? quantidade : -quantidade, transacao, origem);
}

qint64 Grava_Ajuste(const QList<LinhaAjuste>& linhas, const QString& operacao)
{
    // A repeated attempt runs everything again, drawing a new number, so the numbers of saved
    // adjustments may have gaps.
    return Repete_Se_Conflito([&] { return gravaAjusteUmaVez(linhas, operacao); });
}

void Exclui_Ajuste(qint64 numero)
{
    // A repeated attempt reads the rows afresh; if another workstation has deleted them meanwhile,
    // it ends in the "não foi encontrado" error instead of a second reversal.
    Repete_Se_Conflito([&] { excluiAjusteUmaVez(numero); });
}

namespace {

qint64 gravaAjusteUmaVez(const QList<LinhaAjuste>& linhas, const QString& operacao)
{
    const Sessao& s = sessao();
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    // Drawn once, before the loop: this number ties the lines together for the look-up and for
    // deletion.
    const qint64 numero = MostraCampo_Gen(QStringLiteral("GEN_AJUST_EST_NUMERO")).toLongLong();
    const QString sinal = operacao == QLatin1String("E") ? QStringLiteral("+") : QStringLiteral("-");
    // The stock rows taken first, in the products' order, whatever the order of the lines: two workstations
    // adjusting the same products in opposite orders wait for each other instead of deadlocking.
    QStringList codigos;
    for (const LinhaAjuste& linha : linhas)
        codigos << linha.codigo;
    Trava_Estoques_Em_Ordem(unidade, codigos);
    for (const LinhaAjuste& linha : linhas) {
        const QString codigo = linha.codigo.trimmed();
        // Skipped before ORDEM is drawn, so such a line leaves no row, no stock move and no audit
        // entry.
        if (!Produto_Cadastrado(codigo))
            continue;
        // Identifies the line both in its AJUST_EST row and in the origin handed to the stock
        // move.
        const qint64 ordem = MostraCampo_Gen(QStringLiteral("GEN_AJUST_EST_ORDEM")).toLongLong();
        // Names and values pair up by position, so both lists must change together. QTDE passes
        // through the same conversion as the quantity moved below, so the row states what the
        // stock received; deletion without ledger rows relies on that. The reason is cut to 30
        // characters.
        InsereRegisto(QStringLiteral("AJUST_EST"),
            { QStringLiteral("ORDEM"), QStringLiteral("DATA_AJUSTE"), QStringLiteral("VALOR_UNITARIO"),
                QStringLiteral("MOTIVO_AJUSTE"), QStringLiteral("NUMERO_AJUSTE"), QStringLiteral("CODIGO_PRODUTO"),
                QStringLiteral("CODIGO_USUARIO"), QStringLiteral("FILIAL"), QStringLiteral("TIPO_AJUSTE"),
                QStringLiteral("QTDE") },
            { ordem, plataforma::hoje(),
                QVariant::fromValue(linha.valorUnitario.arredondado(2, Arredondamento::MeioParaCima)),
                linha.motivo.left(30), numero, codigo, s.iCodigoUsuario, s.iCodigoFilial, operacao,
                QVariant::fromValue(Quantidade_Estoque_Produto(linha.qtde)) },
            unidade);
        // Read inside the loop, around each move, so a product on two lines is audited step by
        // step: from 10, entries of 2 and 3 give 10 to 12, then 12 to 15.
        const Decimal antes = Estoque_Filial(codigo, s.iCodigoFilial);
        Atualizar_Estoque(codigo, operacao, unidade, Quantidade_Estoque_Produto(linha.qtde), s.iCodigoFilial,
            { { TipoDocEstoque::Ajuste, numero }, int(ordem), MotivoEstoque::Ajuste });
        const Decimal depois = Estoque_Filial(codigo, s.iCodigoFilial);
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("INC AJUS, PROD=") + codigo + QStringLiteral(" ANT=") + textoCurto(antes)
                + QStringLiteral(" AJUST=") + sinal + textoCurto(linha.qtde) + QStringLiteral(" ATU=")
                + textoCurto(depois),
            unidade);
    }
    // An error on any line leaves before this point, so the adjustment is saved whole or not at
    // all.
    unidade.commit();
    return numero;
}

// The order matters: the rows are read and locked, copied to AJUST_EST_EXCLUIDO while they still
// exist, reversed in stock, and only then deleted.
void excluiAjusteUmaVez(qint64 numero)
{
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    struct Linha {
        QString codigo;
        Decimal qtde;
        QString tipo;
        int filial = 0;
        int ordem = 0;
    };
    QList<Linha> linhas;
    // Locked for this unit: two workstations deleting the same number never reverse it twice.
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_PRODUTO, QTDE, TIPO_AJUSTE, FILIAL, ORDEM from "
                                                "AJUST_EST where NUMERO_AJUSTE = ? for update with lock"),
        { numero });
    while (q.next())
        linhas.append({ q.value(0).toString(), decimalDoCampo(q, 1), q.value(2).toString().trimmed(),
            q.value(3).toInt(), q.value(4).toInt() });
    // The number is shown padded to six digits, 42 as 000042.
    if (linhas.isEmpty())
        throw Erro(QStringLiteral("O ajuste de estoque %1 não foi encontrado (já foi excluído?).")
                       .arg(Completa_Zeros_Esquerda(QString::number(numero), 6)));
    QStringList codigos;
    for (const Linha& l : linhas)
        codigos << l.codigo;
    Trava_Estoques_Em_Ordem(unidade, codigos);
    // The lines are kept with the day of the deletion: the inventory of a day before it still counts them.
    Executa_SQL_Comando(
        QStringLiteral("insert into AJUST_EST_EXCLUIDO (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, "
                       "CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL, DATA_EXCLUSAO, EXCLUIDO_POR) select "
                       "ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL, ?, "
                       "? from AJUST_EST where NUMERO_AJUSTE = ?"),
        unidade, { plataforma::hoje(), sessao().iCodigoUsuario, numero });
    // What the adjustment's ledger rows say it moved comes back, each row in the branch whose column it moved; an
    // adjustment saved before the ledger began: each line reversed by the stock rule as it stands, in its branch,
    // whichever branch is logged now.
    const DocumentoEstoque documento { TipoDocEstoque::Ajuste, numero };
    // One way or the other, never both: running the two would give the stock back twice.
    if (Documento_No_Razao(documento)) {
        RazaoEstoque razao(unidade);
        Desfaz_Movimentos_Documento(razao, documento, MotivoEstoque::Estorno);
    } else {
        for (const Linha& l : linhas) {
            // A row without a branch reads as 0 and falls back to the logged branch.
            const int filial = l.filial > 0 ? l.filial : sessao().iCodigoFilial;
            // Atualizar_Estoque raises an error for a quantity not above 0, which would stop the
            // whole deletion; a line that has none is passed over.
            if (l.qtde > Decimal())
                Atualizar_Estoque(l.codigo, l.tipo == QLatin1String("S") ? QStringLiteral("E") : QStringLiteral("S"),
                    unidade, l.qtde, filial, { documento, l.ordem, MotivoEstoque::Estorno });
        }
    }
    ExcluiRegistro(
        QStringLiteral("AJUST_EST"), Condicao(QStringLiteral(" where NUMERO_AJUSTE = ?"), { numero }), unidade);
    Auditoria_Sistema(
        QStringLiteral("E"), QStringLiteral("EXCLUIU AJUSTE DE ESTOQUE NÚMERO.: ") + QString::number(numero), unidade);
    unidade.commit();
}

} // namespace

// Each condition appends its text and its values together, since the placeholders are filled in
// order: branch 2 with a period gives 2, start, end, operation. Both ends of the period are
// included.
QList<LinhaConsultaAjuste> Filtra_Ajustes(const QString& operacao, int filial, const QDate& inicio, const QDate& fim)
{
    QString sql = kSelecaoConsulta;
    QVariantList valores;
    if (filial > 0) {
        sql += QStringLiteral(" and A.FILIAL = ?");
        valores << filial;
    }
    if (inicio.isValid() && fim.isValid()) {
        sql += QStringLiteral(" and A.DATA_AJUSTE between ? and ?");
        valores << inicio << fim;
    }
    sql += QStringLiteral(" and A.TIPO_AJUSTE = ? order by A.NUMERO_AJUSTE, A.ORDEM");
    valores << operacao;
    QList<LinhaConsultaAjuste> lista;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        lista.append(linhaDaConsulta(q));
    return lista;
}

std::optional<LinhaConsultaAjuste> Linha_Ajuste(qint64 ordem)
{
    // ORDEM alone selects the line, whatever its operation, branch or date.
    QSqlQuery q = Executa_Select(kSelecaoConsulta + QStringLiteral(" and A.ORDEM = ?"), { ordem });
    if (!q.next())
        return std::nullopt;
    return linhaDaConsulta(q);
}

} // namespace pellurix::estoque
