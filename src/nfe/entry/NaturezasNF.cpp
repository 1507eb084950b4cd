/*
 * Keeps the header's list of natures in step with the emission date, CFOP and purpose, and chooses
 * which line is selected. Both selection routines reload the list first and then set the index,
 * since a position has meaning only within the current list. The emission date decides between the
 * old and the new table, and a policy of the note can force the old one when deleting. Deletion
 * checks the code, asks according to whether an NF uses the nature, then removes the row and its
 * mentions in the CFOPs' lists together.
 */
#include "nfe/entry/NaturezasNF.h"

#include "nfe/entry/Assistente.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

QString dataEmissao(const NotaEntrada& nota)
{
    // An invalid date gives an empty text here.
    return nota.cab.dataEmissao.toString(QStringLiteral("dd/MM/yyyy"));
}

QString cfopReferencia(const NotaEntrada& nota)
{
    // The typed CFOP comes before the suggested one.
    return nota.botoes.edCFOP.isEmpty() ? nota.botoes.edCFOPSug : nota.botoes.edCFOP;
}

int indicePorPrefixo(const QStringList& lista, const QString& codigo)
{
    // Lines start with the three-digit code, as in "801 - ...", so the first three characters
    // identify the nature. The first match wins, and -1 means not listed, which is also the
    // combo's "nothing selected".
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).left(3) == codigo)
            return i;
    return -1;
}

void recarregar(NotaEntrada& nota, const QString& cfop)
{
    const QStringList lista = Carrega_Naturezas_Operacao(dataEmissao(nota), cfop, Finalidade_Assistente(nota));
    // An empty answer keeps the items the combo had.
    if (!lista.isEmpty())
        nota.cab.naturezas = lista;
}

} // namespace

void Carrega_CB_Operacao(NotaEntrada& nota)
{
    const int anterior = nota.cab.indiceNatureza;
    recarregar(nota, cfopReferencia(nota));
    // Position 0 or 1 of the operation combo counts as a choice. The earlier index is kept by
    // position, not by text, and only if the reloaded list is long enough.
    const bool operacaoEscolhida = nota.cab.operacaoIndice == 0 || nota.cab.operacaoIndice == 1;
    if (operacaoEscolhida && anterior >= 0 && anterior < nota.cab.naturezas.size()) {
        nota.cab.indiceNatureza = anterior;
        return;
    }
    QString padrao;
    Codigo_Padrao_Nat_Operacao(dataEmissao(nota), padrao);
    // A default code that is not listed leaves the combo with no selection.
    nota.cab.indiceNatureza = indicePorPrefixo(nota.cab.naturezas, padrao);
}

void Seleciona_Natureza_Pelo_CFOP(NotaEntrada& nota, const QString& cfopDado)
{
    if (!Usa_Nat_Operacao_Nova(dataEmissao(nota))) {
        Carrega_CB_Operacao(nota);
        return;
    }
    QString cfop = cfopDado.trimmed();
    // The CFOP is taken in order of precedence: the argument, the first item's, then the header's
    // reference. It may still be empty, which the default lookup below handles by purpose.
    if (cfop.isEmpty() && !nota.itens.isEmpty())
        cfop = nota.itens.first().CFOP_ITENS;
    if (cfop.isEmpty())
        cfop = cfopReferencia(nota);
    // The selected text is copied before the reload, because afterwards the same index may point
    // to another nature.
    const QString mantido = nota.cab.indiceNatureza >= 0 && nota.cab.indiceNatureza < nota.cab.naturezas.size()
        ? nota.cab.naturezas.at(nota.cab.indiceNatureza)
        : QString();
    recarregar(nota, cfop);
    const int salvo = nota.iIndiceNaturezaSalvo;
    // Going back needs both a previously selected text that is still listed and a confirmed index
    // that fits the new list. The index restored is the one the user confirmed.
    if (!mantido.trimmed().isEmpty() && nota.cab.naturezas.contains(mantido) && salvo != -1
        && nota.cab.naturezas.size() > salvo) {
        nota.cab.indiceNatureza = salvo;
        return;
    }
    QString valor;
    Natureza_Compativel_Mais_Usada(cfop, nota.cab.filialEmitente, valor);
    if (valor.isEmpty()) {
        // Without a CFOP, the first register row with the wizard's purpose supplies the default.
        QSqlQuery q = cfop.isEmpty()
            ? Executa_Select(QStringLiteral("SELECT FIRST 1 NAT_OPER_DEFAULT FROM NAT_OPER WHERE FINALIDADE = ?"),
                { Finalidade_Assistente(nota) })
            : Executa_Select(QStringLiteral("SELECT NAT_OPER_DEFAULT FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
                { Cfop_Armazenado(cfop) });
        if (q.next())
            valor = textoDoCampo(q, 0).trimmed();
    }
    // Skips the leading bar and takes three digits: "|802|" gives "802".
    const int indice = valor.isEmpty() ? -1 : indicePorPrefixo(nota.cab.naturezas, valor.mid(1, 3));
    // A code that is unknown or not listed falls back to the first line; -1 remains only for an
    // empty list.
    nota.cab.indiceNatureza = indice >= 0 ? indice : (nota.cab.naturezas.isEmpty() ? -1 : 0);
}

bool Exclui_Natureza_Operacao(NotaEntrada& nota, const QString& textoCombo)
{
    const QString titulo = t("EXCLUSÃO DE NATUREZA DE OPERAÇÃO");
    const QString data = nota.cab.dataEmissao.toString(QStringLiteral("dd/MM/yyyy"));
    // The policy flag outranks the date: when it is set, the old table is used whatever the
    // emission date.
    const bool tabelaAntiga = nota.politica.naturezasTabelaAntiga;
    const bool tabelaNova = !tabelaAntiga && Usa_Nat_Operacao_Nova(data);
    bool inteiro = false;
    // Only the first three characters are read, so "801 - VENDA" gives 801 and an empty combo text
    // is refused as not a number.
    const QString codigoTexto = textoCombo.left(3).trimmed();
    const int codigo = codigoTexto.toInt(&inteiro);
    if (!inteiro) {
        ExibeMsg(t("Código da Natureza de Operação não é um valor inteiro - MSG-28012016183130"), titulo, MsgErro);
        return false;
    }
    // In the new table codes up to 800 are kept for the system and 801 is the first that can go;
    // in the old one only 1 and 2 are protected.
    if ((tabelaNova && codigo <= 800) || (!tabelaNova && (codigo == 1 || codigo == 2))) {
        ExibeMsg(t("Esta natureza de operação não pode ser excluída pois é uma natureza de operação necessária ao "
                   "sistema - MSG-28012016183130"),
            titulo, MsgErro);
        return false;
    }
    // Read before any question, because use by an NF changes the question with one table and
    // forbids the deletion with the other.
    QSqlQuery usada = Executa_Select(QStringLiteral("SELECT FIRST 1 B.NR_NF, N.CHAVE_TABELA FROM VEN_NF N JOIN "
                                                    "VEN_BASIC B ON B.CHAVE_TABELA = N.CHAVE_TABELA WHERE "
                                                    "N.NAT_OPERACAO = ?"),
        { codigo });
    const bool emUso = usada.next();
    if (tabelaAntiga) {
        // The previous screen asks first and keeps a nature some NF still names.
        if (ExibeMsg(t("Confirma excluir a Natureza Operação abaixo ? ||") + textoCombo, titulo, MsgPergunta)
            != RespSim)
            return false;
        if (emUso) {
            ExibeMsg(t("Não é possível excluir, existe venda com esta natureza de Operação - MSG-28012016183937|"
                       "CHAVE_TABELA = ")
                    + textoDoCampo(usada, 1).trimmed() + t("|") + t("NR NF ...... = ")
                    + textoDoCampo(usada, 0).trimmed(),
                titulo, MsgErro);
            return false;
        }
    } else {
        // Use by an NF does not block this path; it changes the question, which then names one
        // such NF.
        const QString pergunta = emUso
            ? t("Encontrado NF com esta Natureza de Operação:||NR NF ...... = ") + textoDoCampo(usada, 0) + t("||")
                + t("Prosseguir com a exclusão não vai impedir que você reimprima essa(s) NF’s.||")
                + t("O que deseja fazer?")
            : t("Confirma excluir a Natureza Operação abaixo ? ||") + textoCombo;
        // RespNao is the answer that goes ahead here: the first button is "Voltar" and the second
        // "Prosseguir". Testing for RespSim instead would turn the two around.
        if (ExibeMsg(pergunta, titulo, MsgPersonalizada, 16,
                t("&Voltar|Arial|10|$009F9FFF|ESC|Não excluir a Natureza de Operação"),
                t("&Prosseguir|Arial|10|$00C1FFC1|F12|Prosseguir com Exclusão"))
            != RespNao)
            return false;
    }
    const QString tabela = tabelaNova ? QStringLiteral("NAT_OPERACAO_NOVA") : QStringLiteral("NAT_OPERACAO");
    QString coluna = QStringLiteral("ID");
    if (!tabelaAntiga)
        Coluna_Codigo_Nat_Operacao(data, coluna);
    // A column name cannot be a bound parameter and is joined into the SQL text, so it has to pass
    // this check first.
    exigirNomeSql(coluna);
    const QString codigoTres = QString::number(codigo).rightJustified(3, QLatin1Char('0'));
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("EXCLUI NAT. OPERACAO"));
        // The nature goes by its code, and its mentions in the compatible lists in the same unit of work:
        // a failure leaves both as they were.
        ExcluiRegistro(
            tabela, Condicao(QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ?"), { codigoTres }), unidade);
        // Runs over every CFOP. Removing the code with its trailing bar keeps the list well
        // formed: "|802|803|" without "803|" is "|802|". A list holding just that code becomes
        // "|", to which a later code can still be appended.
        Executa_SQL_Comando(QStringLiteral("UPDATE NAT_OPER N SET N.NAT_OPER_COMPATIVEIS = "
                                           "REPLACE(N.NAT_OPER_COMPATIVEIS, ?, '')"),
            unidade, { codigoTres + QLatin1Char('|') });
        Auditoria_Sistema(QStringLiteral("E"), QStringLiteral("EXCLUIU NAT. OPERACAO / ") + textoCombo, unidade);
        unidade.commit();
    } catch (const std::exception& e) {
        ExibeMsg(
            t("ERRO : |") + QString::fromUtf8(e.what()) + t("|") + t("A Transação será cancelada"), titulo, MsgErro);
        return false;
    }
    ExibeMsg(tabelaAntiga ? t("OK ! Natureza de Operação excluída") : t("Natureza de Operação excluída."), titulo,
        MsgInformacao);
    return true;
}

} // namespace pellurix::nfe
