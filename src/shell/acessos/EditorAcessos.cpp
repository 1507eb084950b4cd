/*
 * Turns the catalogue of rights into the editor's check lists and carries ticks between those
 * lists and the ACESSOS table. Gera_Acessos builds the lists from a fixed layout, Carrega_Acessos
 * sets their ticks from one user's rows, and Codigos_Marcados reads the ticks back for
 * Grava_Acessos, which swaps the user's rows and status in a single unit of work. An item holds
 * its code just inside its text, so loading and saving both depend on Texto_Item_Acesso and
 * Codigo_Do_Item agreeing on the format. Confirma_Acessos adds the retry and the message boxes.
 * The lists belong to the caller; what stays here is the constant layout.
 */
#include "shell/acessos/EditorAcessos.h"

#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/acessos/TabelaAcessos.h"

#include <QSet>
#include <QSqlQuery>

namespace pellurix {

namespace {
// Layout of one list before it has items. The texts are UTF-8 literals, converted with fromUtf8 in
// Gera_Acessos so that accents survive. The codes in secoes are compared exactly with the trimmed
// section of a catalogue row, so a difference in letter case would leave that row out of the list.
struct DefinicaoLista {
    const char* aba;
    const char* grupo;
    const char* nome;
    QStringList secoes;
};

// The order of the entries matters: TF_Acessos opens a new tab page whenever aba differs from the
// entry before, so the entries of one page must stay together. The same order decides where a list
// stands on its page and the order in which Codigos_Marcados returns codes. TF_Acessos::lista
// finds a widget by nome and stops at the first match, so nome has to be unique.
const QList<DefinicaoLista>& definicoes()
{
    const char* cad = "Cadastros";
    const char* ven = "Vendas / Serv / Estoque";
    const char* fin = "Financeiro";
    const char* rel = "Relatórios / Listagens";
    // Built on the first call and shared by reference afterwards. The pointers copied from cad,
    // ven, fin and rel outlive those variables because they point to string literals.
    static const QList<DefinicaoLista> listas = {
        { cad, "Cadastro de Clientes", "CLB_Arquivos_Clientes", { QStringLiteral("CAD_CLI") } },
        { cad, "Cadastro de Grupo de clientes", "CLB_Arquivos_GrupoCli", { QStringLiteral("CAD_GR_CLI") } },
        { cad, "Cadastro de Grupo de produtos", "CLB_Arquivos_GrupoProds", { QStringLiteral("CAD_GR_PROD") } },
        { cad, "Cadastro de Produtos", "CLB_Arquivos_Produtos", { QStringLiteral("CAD_PROD_SERV") } },
        { cad, "Cadastro de Preços de Produtos", "CLB_Arquivos_GrupoPreco", { QStringLiteral("CAD_GR_PC_PROD") } },
        { cad, "Cadastro de Sub-grupo de produtos", "CLB_Arquivos_SubGrupoProd", { QStringLiteral("CAD_S_GR_PROD") } },
        { cad, "Cadastro de Unidades de medida", "CLB_Arquivos_UnidMedida", { QStringLiteral("CAD_UND_MEDI") } },
        { cad, "Cadastro de Tributos de vendas para o estado.", "CLB_Arquivos_Tributos",
            { QStringLiteral("CAD_TRIB") } },
        { cad, "Cadastro de CFOP / Naturezas de operação", "CLB_Arquivos_Natureza", { QStringLiteral("CAD_NAT_OP") } },
        { cad, "Cadastro de Alíquotas de ICMS", "CLB_Arquivos_AliqICMS", { QStringLiteral("CAD_ALIQ_ICMS") } },
        { cad, "Cadastro de Planos de pagamento", "CLB_Arquivos_PlanosPG", { QStringLiteral("CAD_PL_PGTO") } },
        { cad, "Cadastro de Transportadoras", "CLB_Arquivos_Transportadoras", { QStringLiteral("CAD_TRANSP") } },
        { cad, "Cadastro de Bancos", "CLB_Arquivos_Bancos", { QStringLiteral("CAD_BANC") } },
        { cad, "Cadastro de Fornecedores", "CLB_Arquivos_Fornecedores", { QStringLiteral("CAD_FORN") } },
        { cad, "Cadastro de Cheques para emitir", "CLB_Arquivos_CHQ_Emitir", { QStringLiteral("CAD_CHQ_IMPR") } },
        { cad, "Cadastro de Contas bancárias", "CLB_Arquivos_ContaBanc", { QStringLiteral("CAD_CTA_BANC") } },
        { cad, "Cadastro de Funcionários / Vendedores / Usuários", "CLB_Arquivos_Funcionarios",
            { QStringLiteral("CAD_FUNC_VEN") } },
        { cad, "Cadastro de Plano de contas", "CLB_Arquivos_PlanosConta", { QStringLiteral("CAD_CTA") } },
        { cad, "Cadastro de Sub-grupo de contas", "CLB_Arquivos_SubGrupoConta", { QStringLiteral("CAD_SG_CTA") } },
        { cad, "Cadastro de Grupo de contas", "CLB_Arquivos_GrupoConta", { QStringLiteral("CAD_GR_CTA") } },
        { cad, "Cadastro de Grupos de sub-grupos de contas", "CLB_Arquivos_GrupoSubGrupoConta",
            { QStringLiteral("CAD_G_SG_CTA") } },
        { cad, "Cadastro de Administradoras de cartões", "CLB_Arquivos_AdmCartoes", { QStringLiteral("CAD_ADM_CAR") } },
        { cad, "Cadastro de Serviços", "CLB_Arquivos_Servicos", { QStringLiteral("CAD_SERV") } },
        { cad, "Cadastro de Centro de custos", "CLB_Arquivos_CT_Custo", { QStringLiteral("CAD_CCUSTOS") } },
        { cad, "Cadastro de Filiais", "CLB_Arquivos_Filiais", { QStringLiteral("CAD_FILIAIS") } },
        { cad, "Cadastro de Grupo de serviços", "CLB_Arquivos_GrServicos", { QStringLiteral("CAD_GR_SERV") } },
        { cad, "Cadastro de Instruções de boleta", "CLB_Arquivos_InstrucaoBoleta",
            { QStringLiteral("CAD_INSTR_BOL") } },
        { cad, "Cadastro de Andamento de O.S.", "CLB_Arquivos_AndamentoOS", { QStringLiteral("CAD_ANDA_OS") } },
        { cad, "Cadastro de Sub-Produtos", "CLB_Arquivos_SubProdutos", { QStringLiteral("CAD_SUB_PROD") } },
        { cad, "Cadastro de Grupo de Comissão", "CLB_Arquivos_GrComissao", { QStringLiteral("CAD_GR_COMISS") } },
        { ven, "Vendas de produtos ( Pedido / Orçamento )", "CBL_VendaProd_Pedidos",
            { QStringLiteral("ROT_DIA_PED_ORC") } },
        { ven, "Cupom fiscal ECF / NFCe / Menu Fiscal", "CBL_VendaProd_ECF", { QStringLiteral("ROT_DIA_CF") } },
        { ven, "Ordem de serviços ( O.S. / Orc. )", "CBL_OrdemServico", { QStringLiteral("ROT_DIA_OS") } },
        { ven, "NF", "CBL_NF", { QStringLiteral("ROT_DIA_NF") } },
        { ven, "Compras / Transf. de estoque / Ajustes de estoque", "CBL_Compras_Estoque",
            { QStringLiteral("ESTOQ") } },
        { fin, "Contas a receber", "CBL_Finan_CtaRec", { QStringLiteral("FIN_CONT_REC") } },
        { fin, "Contas a pagar", "CBL_Finan_CtaPag", { QStringLiteral("FIN_CONT_PAG") } },
        { fin, "Cheque pre-devolvidos", "CBL_Finan_CHQ_DEV", { QStringLiteral("FIN_CHQ_DEV") } },
        { fin, "Cheque pre-datados", "CBL_Finan_CHQ_PRE", { QStringLiteral("FIN_CHQ_PRE") } },
        { fin, "Movimento bancário", "CBL_Finan_MOV_BCO", { QStringLiteral("FIN_MOV_BANC") } },
        { fin, "Vales de funcionário", "CBL_Finan_ValeFun", { QStringLiteral("FIN_VALES_FUN") } },
        { fin, "Cotação dolar", "CBL_Finan_CotaDolar", { QStringLiteral("FIN_COT_DOLAR") } },
        { fin, "Lotes de cartões", "CBL_Finan_LoteCartao", { QStringLiteral("FIN_LOT_CAR") } },
        { fin, "Lançamentos do caixa", "CBL_Finan_LactoCaixa", { QStringLiteral("ROT_DIA_LC_CX") } },
        { fin, "Fechar / abrir o caixa", "CBL_Finan_FechAbr_Caixa", { QStringLiteral("ROT_DIA_CX") } },
        { rel, "Financeiro - Contas a pagar / receber / bancários / caixa", "CLB_Relatorio_Financeiro",
            { QStringLiteral("REL_FINAN"), QStringLiteral("REL_CONT_PAG"), QStringLiteral("REL_BANC"),
                QStringLiteral("REL_CONT_REC") } },
        { rel, "Vendas de produtos / serviços", "CLB_Relatorio_VendasProdServ",
            { QStringLiteral("REL_VEN_PROD_SERV") } },
        { rel, "Listagens", "CLB_Listagem", { QStringLiteral("LIST") } },
        { rel, "Compras / estoque", "CLB_Relatorio_ComprasEstoque", { QStringLiteral("REL_EST_COMPR") } },
        { rel, "Diversos", "CLB_Relatorio_Diversos", { QStringLiteral("REL_DIV") } },
        { "Ferramentas", "Geral", "CBL_Ferramentas_Geral", { QStringLiteral("FERRAMEN") } },
    };
    return listas;
}

// The next key of a new grant. The generator hands out numbers no other workstation gets; should rows
// have been written past it by other means, it is first moved above them.
qint64 proximaOrdem()
{
    return Proxima_Chave_Generator(
        QStringLiteral("GEN_ACESSOS_ORDEM"), QStringLiteral("ACESSOS"), QStringLiteral("ORDEM"));
}
} // namespace

QString Texto_Item_Acesso(const QString& nome, const QString& codigo)
{
    // The last argument of leftJustified also cuts long names, so the first bar stands at index 52
    // as long as the name holds no bar itself. "Criar novo pedido" has 17 characters and gets 35
    // spaces, then "|PED_CRIAR|" follows, 63 characters in all.
    return nome.trimmed().leftJustified(52, QLatin1Char(' '), true) + QLatin1Char('|') + codigo.trimmed()
        + QLatin1Char('|');
}

// Searches for the bars instead of counting on the fixed width. With "|PED_CRIAR|" after 52
// characters the bars are at 52 and 62, so 62 - 52 - 1 = 9 characters are taken from index 53. A
// text without a bar gives an empty code; with a single bar, the length -1 takes the whole rest.
QString Codigo_Do_Item(const QString& item)
{
    const qsizetype primeira = item.indexOf(QLatin1Char('|'));
    if (primeira < 0)
        return {};
    const qsizetype segunda = item.indexOf(QLatin1Char('|'), primeira + 1);
    return item.mid(primeira + 1, segunda < 0 ? -1 : segunda - primeira - 1).trimmed();
}

QString Secao_Da_Lista(const ListaAcessos& lista)
{
    // value(0) gives an empty string for a list without sections, where an index access would be
    // out of range.
    return lista.secoes.value(0);
}

QList<ListaAcessos> Gera_Acessos()
{
    QList<ListaAcessos> listas;
    for (const DefinicaoLista& d : definicoes())
        listas << ListaAcessos { QString::fromUtf8(d.aba), QString::fromUtf8(d.grupo), QString::fromUtf8(d.nome),
            d.secoes, {} };
    const LinhaAcesso* tabela = Tabela_Acessos();
    // Starts at 1 because row 0 holds the column names, not a right.
    for (std::size_t i = 1; i < kLinhasTabelaAcessos; ++i) {
        const QString secao = QString::fromUtf8(tabela[i].codSecao).trimmed();
        for (ListaAcessos& lista : listas) {
            // A list may gather several sections: rows of REL_FINAN, REL_CONT_PAG, REL_BANC and
            // REL_CONT_REC all land in "CLB_Relatorio_Financeiro", in catalogue order.
            if (lista.secoes.contains(secao)) {
                lista.itens << ItemAcesso {
                    Texto_Item_Acesso(QString::fromUtf8(tabela[i].nome), QString::fromUtf8(tabela[i].codigo)), false
                };
                // The first list that names the section takes the row, so a right is shown and
                // saved from one place even if two lists were to name the same section.
                break;
            }
        }
    }
    return listas;
}

void Carrega_Acessos(QList<ListaAcessos>& listas, int usuario)
{
    // The codes are read with one query and then looked up in memory, instead of one query for
    // each item. A code granted in several branches collapses into one entry of the set.
    QSet<QString> concedidos;
    QSqlQuery q
        = Executa_Select(QStringLiteral("select CODIGO_ACESSO from ACESSOS where CODIGO_USUARIO = ?"), { usuario });
    while (q.next())
        concedidos.insert(q.value(0).toString().trimmed().toUpper());
    for (ListaAcessos& lista : listas) {
        // Both sides are trimmed and put in upper case, so padded or lower-case codes in the table
        // still match. The flag is assigned in both directions, which lets the same lists be
        // loaded again for another user without clearing them first.
        for (ItemAcesso& item : lista.itens)
            item.marcado = concedidos.contains(Codigo_Do_Item(item.texto).toUpper());
    }
}

void Marca_Tudo(QList<ListaAcessos>& listas, bool marcar)
{
    for (ListaAcessos& lista : listas) {
        for (ItemAcesso& item : lista.itens)
            item.marcado = marcar;
    }
}

// Recovers each code from the item text, in the catalogue's own letter case. With nothing ticked
// the result is empty, and Grava_Acessos then leaves the user without grants.
QStringList Codigos_Marcados(const QList<ListaAcessos>& listas)
{
    QStringList codigos;
    for (const ListaAcessos& lista : listas) {
        for (const ItemAcesso& item : lista.itens) {
            if (item.marcado)
                codigos << Codigo_Do_Item(item.texto);
        }
    }
    return codigos;
}

// Trims and ignores case, so " p " gives 1. The numbers must follow the order in which TF_Acessos
// fills its status combo.
int Indice_Status_Usuario(const QString& status)
{
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("P"))
        return 1;
    if (s == QLatin1String("D"))
        return 2;
    return 0;
}

QString Letra_Status_Usuario(int indice)
{
    switch (indice) {
    case 1:
        return QStringLiteral("P");
    case 2:
        return QStringLiteral("D");
    // Also covers -1, the index a combo box reports when nothing is selected, so such a status is
    // saved as "N".
    default:
        return QStringLiteral("N");
    }
}

QString Status_Usuario(int usuario)
{
    return MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(usuario),
        QStringLiteral("STATUS_USUARIO"));
}

// Deletes first and inserts afterwards, so no comparison of old and new grants is needed. The
// delete, the inserts and the status change all receive the same unit and so stand or fall
// together; a write added here must receive it too.
void Grava_Acessos(int usuario, const QString& status, const QList<ListaAcessos>& listas)
{
    UnidadeDeTrabalho unidade(QStringLiteral("TF_Acessos.BtnOKClick"));
    // Has to come before the inserts, since its condition names just the user and would remove the
    // new rows as well.
    ExcluiRegistro(
        QStringLiteral("ACESSOS"), Condicao(QStringLiteral("Where CODIGO_USUARIO = ?"), { usuario }), unidade);
    // The new rows all carry the logged branch, whatever branch the old ones had: a code held in
    // branches 1 and 2 and saved from branch 2 comes back as a single row of branch 2.
    const int filial = sessao().iCodigoFilial;
    for (const QString& codigo : Codigos_Marcados(listas)) {
        InsereRegisto(QStringLiteral("ACESSOS"),
            { QStringLiteral("ORDEM"), QStringLiteral("CODIGO_USUARIO"), QStringLiteral("CODIGO_ACESSO"),
                QStringLiteral("FILIAL") },
            { proximaOrdem(), usuario, codigo, filial }, unidade);
    }
    AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("STATUS_USUARIO"), status,
        Condicao(QStringLiteral("where CODIGO = ?"), { usuario }), unidade);
    // Last step on purpose: an exception from a statement above skips it, and Confirma_Acessos
    // receives the error.
    unidade.commit();
}

// The result tells the editor whether it may close: TF_Acessos::BtnOKClick accepts the dialog on
// true and stays open, ticks intact, on false.
bool Confirma_Acessos(int usuario, const QString& status, const QList<ListaAcessos>& listas)
{
    try {
        // Another workstation editing the same user's rights (or his row) meanwhile: the unit runs again over what it
        // committed, as every save does.
        Repete_Se_Conflito([&] { Grava_Acessos(usuario, status, listas); });
    } catch (const AbortoSilencioso&) {
        // No box is shown for this exception. Its handler stands ahead of the general one so that
        // it can't end in the error box below.
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR ACESSOS"), MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Acessos confirmados com sucesso !"), QStringLiteral("LIBERAR ACESSOS"), MsgInformacao);
    return true;
}

} // namespace pellurix
