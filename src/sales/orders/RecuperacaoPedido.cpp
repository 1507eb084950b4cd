/*
 * Keeps a crash journal of the order being typed and rebuilds the order from it. Writes go through
 * abreDocumento, which opens the TRecuperaDoc at the first value worth keeping; later writes reuse
 * it until Finaliza_Documento or Registra_Recuperacao_Documento drops it. Valores_Recuperacao_Item
 * and Aplica_Valor_Recuperacao_Item are the two directions of one name list, so a line leaves as
 * text pairs and returns by the same names. Recupera_Documento reads the tables straight into the
 * shared DocumentoPedido. lerConfiguracao has to run first: m_habilitada starts false, and until
 * it is set the Registra_ methods write nothing.
 */
#include "sales/orders/RecuperacaoPedido.h"

#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHash>
#include <QSqlQuery>
#include <functional>

namespace pellurix {

namespace {
// Stored with a decimal comma and without rounding: 1.255 is written as "1,255", which lido turns
// back into the same amount.
QString exato(const Decimal& valor)
{
    return valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// Undoes exato by giving Decimal::parse a point again, "1,255" being parsed as "1.255". Text the
// parser rejects yields a default Decimal instead of an error, so one bad value does not stop a
// recovery.
Decimal lido(const QString& dado)
{
    return Decimal::parse(QString(dado).trimmed().replace(QLatin1Char(','), QLatin1Char('.'))).value_or(Decimal());
}
} // namespace

// Display text, unlike exato: it is kept among the client values, and Recupera_Documento hands it
// back as it stands, without passing it through lido.
QString Texto_Total_Recuperacao(const Decimal& total)
{
    return formatarComMascara(total, QStringLiteral("###,##0.00"));
}

// Each name here needs its twin in Aplica_Valor_Recuperacao_Item; a name missing there is written
// but silently dropped on recovery. The line number is not among the pairs, because it travels as
// the ordem argument of Grava_Item.
ValoresRecuperacao Valores_Recuperacao_Item(const ItemPedido& i)
{
    const TributosItem& t = i.tributos;
    return {
        { QStringLiteral("CODIGO"), i.CODIGO },
        { QStringLiteral("NOME"), i.NOME },
        { QStringLiteral("UND"), i.UND },
        { QStringLiteral("QTDE"), exato(i.quantidade) },
        { QStringLiteral("VR_UNIT"), exato(i.valorUnitario) },
        { QStringLiteral("VR_TOTAL"), exato(i.VR_TOTAL) },
        { QStringLiteral("GR_PRECO_PRODUTO"), QString::number(i.GR_PRECO_PRODUTO) },
        { QStringLiteral("VR_DESC_GR_CLIENTE"), exato(i.VR_DESC_GR_CLIENTE) },
        { QStringLiteral("ALIQUOTA_ICMS"), exato(t.ALIQUOTA_ICMS) },
        { QStringLiteral("NCM"), t.NCM },
        { QStringLiteral("CODIGO_BARRA"), t.CODIGO_BARRA },
        { QStringLiteral("SITUACAO_TRIB"), t.SITUACAO_TRIB },
        { QStringLiteral("CFOP_ITENS"), t.CFOP_ITENS },
        { QStringLiteral("CSOSN"), t.CSOSN },
        { QStringLiteral("CST_PIS_COFINS"), t.CST_PIS_COFINS },
        { QStringLiteral("ALIQ_PIS"), exato(t.ALIQ_PIS) },
        { QStringLiteral("ALIQ_COFINS"), exato(t.ALIQ_COFINS) },
        { QStringLiteral("REDUCAO_BASE_CALC_ICMS"), exato(t.REDUCAO_BASE_CALC_ICMS) },
        { QStringLiteral("BUSCA"), i.BUSCA },
    };
}

// Looks the name up in a table of assignments built for this one call; the lambdas hold references
// to the item and to dado, so they must not outlive it. Amounts go through lido, texts are taken
// unchanged, and a price group that is not a number becomes 0.
bool Aplica_Valor_Recuperacao_Item(ItemPedido& i, const QString& campo, const QString& dado)
{
    TributosItem& t = i.tributos;
    const QHash<QString, std::function<void()>> acoes = {
        { QStringLiteral("CODIGO"), [&] { i.CODIGO = dado; } },
        { QStringLiteral("NOME"), [&] { i.NOME = dado; } },
        { QStringLiteral("UND"), [&] { i.UND = dado; } },
        { QStringLiteral("QTDE"), [&] { i.quantidade = lido(dado); } },
        { QStringLiteral("VR_UNIT"), [&] { i.valorUnitario = lido(dado); } },
        { QStringLiteral("VR_TOTAL"), [&] { i.VR_TOTAL = lido(dado); } },
        { QStringLiteral("GR_PRECO_PRODUTO"), [&] { i.GR_PRECO_PRODUTO = dado.trimmed().toInt(); } },
        { QStringLiteral("VR_DESC_GR_CLIENTE"), [&] { i.VR_DESC_GR_CLIENTE = lido(dado); } },
        { QStringLiteral("ALIQUOTA_ICMS"), [&] { t.ALIQUOTA_ICMS = lido(dado); } },
        { QStringLiteral("NCM"), [&] { t.NCM = dado; } },
        { QStringLiteral("CODIGO_BARRA"), [&] { t.CODIGO_BARRA = dado; } },
        { QStringLiteral("SITUACAO_TRIB"), [&] { t.SITUACAO_TRIB = dado; } },
        { QStringLiteral("CFOP_ITENS"), [&] { t.CFOP_ITENS = dado; } },
        { QStringLiteral("CSOSN"), [&] { t.CSOSN = dado; } },
        { QStringLiteral("CST_PIS_COFINS"), [&] { t.CST_PIS_COFINS = dado; } },
        { QStringLiteral("ALIQ_PIS"), [&] { t.ALIQ_PIS = lido(dado); } },
        { QStringLiteral("ALIQ_COFINS"), [&] { t.ALIQ_COFINS = lido(dado); } },
        { QStringLiteral("REDUCAO_BASE_CALC_ICMS"), [&] { t.REDUCAO_BASE_CALC_ICMS = lido(dado); } },
        { QStringLiteral("BUSCA"), [&] { i.BUSCA = dado; } },
    };
    const auto acao = acoes.constFind(campo.trimmed());
    if (acao == acoes.cend())
        return false;
    (*acao)();
    return true;
}

RecuperacaoPedido::RecuperacaoPedido(DocumentoPedido& documento)
    : m_doc(documento)
{
}

// Either switch turns the whole journal on, items and client alike. Only a capital "S", once
// trimmed, counts as yes.
bool RecuperacaoPedido::lerConfiguracao()
{
    const auto sim = [](const char* chave) {
        return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed()
            == QLatin1String("S");
    };
    m_habilitada = sim("RECUPERA_DOC_PED-ITENS") || sim("RECUPERA_DOC_PED-CLIENTE");
    return m_habilitada;
}

// Makes sure a journal is open and tells whether values can be written. A positive iCodigo marks
// it as open, so repeated calls cost nothing; after a failed opening the object remains, and the
// next call tries again unless iCodigo became positive. Call it before starting a unit of work,
// because a failure shows a message to the user.
bool RecuperacaoPedido::abreDocumento()
{
    if (!m_journal)
        m_journal = std::make_unique<TRecuperaDoc>();
    if (m_journal->iCodigo > 0)
        return true;
    const int tipo = m_doc.TipoDoc == TipoDocumento::Pedido ? TRecuperaDoc::PEDIDO : TRecuperaDoc::ORCAMENTO;
    // Any state other than Incluindo counts as a change to a saved document, whose key is then
    // recorded; a new document gets key 0.
    const bool alteracao = m_doc.Operacao != OperacaoDocumento::Incluindo;
    const int chave = alteracao ? m_doc.ChaveTab_EM_EDICAO.trimmed().toInt() : 0;
    if (!m_journal->Inicia_Documento(tipo, alteracao ? TRecuperaDoc::ALTERACAO : TRecuperaDoc::INSERCAO, m_vendedor,
            m_doc.iFilialVenda, chave)) {
        ExibeMsg(m_journal->sMensagemErro, QStringLiteral(u"Recuperação de Documento"), MsgInformacao);
        return false;
    }
    return m_journal->iCodigo > 0;
}

// The code is remembered even with no journal yet, since abreDocumento passes it to
// Inicia_Documento later. Zero or less is remembered too but not sent to an open journal.
void RecuperacaoPedido::definirVendedor(int vendedor)
{
    m_vendedor = vendedor;
    if (m_journal && vendedor > 0)
        m_journal->Atualiza_Vendedor(vendedor);
}

// Nothing is remembered here: a journal opened later takes its branch from m_doc.iFilialVenda,
// which the caller keeps up to date.
void RecuperacaoPedido::definirFilial(int filial)
{
    if (m_journal)
        m_journal->Atualiza_Filial(filial);
}

// Takes the type from m_doc, so call it after TipoDoc has changed. Before a journal exists there
// is nothing to do, as abreDocumento reads the same field.
void RecuperacaoPedido::definirTipoDocumento()
{
    if (m_journal)
        m_journal->Atualiza_Tipo_Documento(
            m_doc.TipoDoc == TipoDocumento::Pedido ? TRecuperaDoc::PEDIDO : TRecuperaDoc::ORCAMENTO);
}

void RecuperacaoPedido::Registra_Recuperacao_Item(const ItemPedido& item, const Decimal& totalDocumento)
{
    if (!m_habilitada || m_carregando || m_doc.bImportandoDocumento)
        return;
    // Must be worked out before abreDocumento, which leaves iCodigo positive and would make every
    // journal look old.
    const bool novo = !m_journal || m_journal->iCodigo <= 0;
    if (!abreDocumento())
        return;
    try {
        // One unit of work per line: its values all survive a crash, or none.
        UnidadeDeTrabalho unidade(QStringLiteral("Registra_Recuperacao_Item"));
        // The first line of a new journal also gives it a client name, which stands until the
        // client step writes its own. Returning here leaves the unit uncommitted, so nothing of
        // the line is kept.
        if (novo
            && !m_journal->Grava_Dado(TRecuperaDoc::CLIENTE, 0, &unidade.transacao(), QStringLiteral("CONSUMIDOR"),
                QStringLiteral("CLI_EDIT_NOME")))
            return;
        // The commit depends on both writes, so the stored total cannot disagree with the lines
        // after half a failure.
        if (m_journal->Grava_Item(item.ORDEM_ITEM.toInt(), unidade.transacao(), Valores_Recuperacao_Item(item))
            && m_journal->Grava_Dado(TRecuperaDoc::CLIENTE, 0, &unidade.transacao(),
                Texto_Total_Recuperacao(totalDocumento), QStringLiteral("VALOR_TOT_DOC")))
            unidade.commit();
    } catch (const std::exception&) {
        // The journal never stops the sale; the item's values were rolled back together.
    }
}

// Needs at least one item, so typing a client alone opens no journal. The null transaction makes
// Grava_Dado use one of its own.
void RecuperacaoPedido::Registra_Recuperacao_Cliente(const QString& nome, const QString& valor)
{
    if (!m_habilitada || m_doc.TabItens.isEmpty() || m_carregando || m_doc.Operacao == OperacaoDocumento::Nenhuma)
        return;
    if (abreDocumento())
        m_journal->Grava_Dado(TRecuperaDoc::CLIENTE, 0, nullptr, valor, nome);
}

void RecuperacaoPedido::Registra_Recuperacao_Dados_Cliente(const ValoresRecuperacao& cliente)
{
    if (!m_habilitada || m_doc.TabItens.isEmpty() || m_carregando || m_doc.Operacao == OperacaoDocumento::Nenhuma)
        return;
    if (abreDocumento())
        m_journal->Grava_Dados(TRecuperaDoc::CLIENTE, 0, nullptr, cliente);
}

// Writes the whole document again, for instance after a recovery. The first item opens the new
// journal; the client values come last because they replace the provisional name that item writes.
// While m_carregando is set the old journal is let go but nothing new is written.
void RecuperacaoPedido::Registra_Recuperacao_Documento(const ValoresRecuperacao& cliente)
{
    // A fresh journal: the one written so far stays in the tables.
    m_journal.reset();
    Decimal total;
    // Each line is stored with the total so far: lines of 10.00 and 5.50 store 10.00, then 15.50,
    // so the last write leaves the full total. Only the copy passed on is rounded; the running sum
    // stays exact.
    for (const ItemPedido& item : std::as_const(m_doc.TabItens)) {
        total += item.VR_TOTAL;
        Registra_Recuperacao_Item(item, total.arredondado(2, Arredondamento::MeioParaPar));
    }
    Registra_Recuperacao_Dados_Cliente(cliente);
}

// The caller removes the line from TabItens first, because the total is summed from whatever is
// still there.
void RecuperacaoPedido::Exclui_Item(int ordem)
{
    if (!m_journal)
        return;
    m_journal->Exclui_Item(ordem);
    // The list of unfinished documents shows the total without the deleted line.
    Decimal total;
    for (const ItemPedido& item : std::as_const(m_doc.TabItens))
        total += item.VR_TOTAL;
    m_journal->Grava_Dado(TRecuperaDoc::CLIENTE, 0, nullptr,
        Texto_Total_Recuperacao(total.arredondado(2, Arredondamento::MeioParaPar)), QStringLiteral("VALOR_TOT_DOC"));
}

// Dropping the object makes the next registered value open a new journal instead of writing to the
// finished one.
void RecuperacaoPedido::Finaliza_Documento()
{
    if (m_journal)
        m_journal->Finaliza_Documento();
    m_journal.reset();
}

bool RecuperacaoPedido::Existem_Pendentes() const
{
    if (!m_habilitada)
        return false;
    // With no journal on screen, a blank one with iCodigo 0 asks the question, so there is no own
    // document to leave out.
    TRecuperaDoc vazio;
    return m_journal ? m_journal->Existe_Outro_Documento() : vazio.Existe_Outro_Documento();
}

RecuperacaoPedido::Recuperado RecuperacaoPedido::Recupera_Documento(const QString& codigo)
{
    Recuperado r;
    const int chave = codigo.trimmed().toInt();
    if (chave <= 0)
        return r;
    QSqlQuery mestre = Executa_Select(
        QStringLiteral(
            "SELECT DOCUMENTO, OPERACAO, CHAVE_DOCUMENTO, FILIAL, VENDEDOR FROM RECUPERA_DOC WHERE CODIGO = ?"),
        { chave });
    if (!mestre.next())
        return r;
    const CamposDaConsulta m(mestre);
    r.encontrado = true;
    r.alteracao = m.texto(1).trimmed() == QLatin1String("ALTERACAO");
    r.chaveDocumento = m.texto(2).toInt();
    r.filial = m.texto(3).toInt();
    r.vendedor = m.texto(4).toInt();
    if (r.alteracao) {
        // The saved document comes back first (header, client, payment lines, identity); the journal's
        // items then take the place of the saved ones. A refused reopening recovers nothing.
        const QString numero = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(r.chaveDocumento), QStringLiteral("NR_PED_ORC_OS"))
                                   .trimmed();
        if (!AlterarFromCaixa(m_doc, r.chaveDocumento, numero, true, this)) {
            r.encontrado = false;
            return r;
        }
    }
    // Set after the reopening, so that the journal's branch, type and salesperson prevail over
    // those of the saved document.
    m_doc.iFilialVenda = r.filial;
    m_doc.TipoDoc = m.texto(0).trimmed() == QLatin1String("PEDIDO") ? TipoDocumento::Pedido : TipoDocumento::Orcamento;
    m_vendedor = r.vendedor;

    m_doc.TabItens.clear();
    QSqlQuery itens
        = Executa_Select(QStringLiteral("SELECT ORDEM_ITEM, CAMPO, DADO FROM RECUPERA_DOC_DADOS WHERE "
                                        "CODIGO_RECUPERA_DOC = ? AND TIPO = 'ITEM' ORDER BY ORDEM_ITEM, CODIGO"),
            { chave });
    // A change of ORDEM_ITEM starts a new item, which works only because the query sorts by it:
    // rows numbered 1, 1, 3 give two items that keep the numbers 1 and 3. Within a line, the row
    // with the higher CODIGO is applied last and wins.
    int ordemAtual = -1;
    while (itens.next()) {
        const CamposDaConsulta c(itens);
        const int ordem = c.texto(0).toInt();
        if (ordem != ordemAtual) {
            m_doc.TabItens.append(ItemPedido {});
            m_doc.TabItens.last().ORDEM_ITEM = textoOrdemItem(ordem);
            ordemAtual = ordem;
        }
        // The result is ignored on purpose of tolerance: a name outside the list is skipped and
        // the rest of the line is still recovered.
        Aplica_Valor_Recuperacao_Item(m_doc.TabItens.last(), c.texto(1), c.texto(2));
    }
    m_doc.itemSelecionado = m_doc.TabItens.isEmpty() ? -1 : 0;

    QSqlQuery cliente = Executa_Select(QStringLiteral("SELECT CAMPO, DADO FROM RECUPERA_DOC_DADOS WHERE "
                                                      "CODIGO_RECUPERA_DOC = ? AND TIPO = 'CLIENTE' ORDER BY CODIGO"),
        { chave });
    // Names are trimmed to serve as map keys; if one appears twice, insert replaces the value and
    // the later CODIGO stays.
    while (cliente.next())
        r.cliente.insert(textoDoCampo(cliente, 0).trimmed(), textoDoCampo(cliente, 1));
    return r;
}

} // namespace pellurix
