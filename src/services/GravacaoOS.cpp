/*
 * Saves a service order, new or already stored, in one unit of work. GravarOS does what may ask or
 * refuse first (totals, seller, register day, branch, settings, new key), then hands the document
 * to a Gravacao that writes header, customer copy, lines, payment rows and the customer's last
 * purchase. A stored order is locked and compared before its rows are deleted and written again,
 * and its stock is moved when its closing had taken the parts. The document is changed in place
 * during a try, so its key and number are put back before a retry and after a failure.
 */
#include "services/GravacaoOS.h"

#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/EstornoOS.h"
#include "services/FechaOS.h"
#include "services/TotaisOS.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/Numeracao.h"
#include "shared/vendas/VendaGuardada.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace pellurix {

namespace {
const QString kVenBasic = QStringLiteral("VEN_BASIC");
const QString kTransacaoCancelada = QStringLiteral("|A Transação será cancelada");
// Tecnicos_Diferentes_OS looks at no code beyond this many.
constexpr int kTecnicosComparados = 17;

// An invalid date becomes a null that still carries the date type, so the column is cleared
// instead of receiving a made-up day.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant decimal(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

// A typed null, distinct from an empty text; novoDocumento uses it for the shift of an order that
// is not settled.
QVariant textoNulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// A code of a registry row that the database refers to (technician, progress state): 0 is no row.
QVariant codigoOuNulo(int codigo)
{
    return codigo > 0 ? QVariant(codigo) : QVariant(QMetaType(QMetaType::Int));
}

QString simNao(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

// A service line's code is the service's number; anything else is refused by the save.
int codigoServico(const ItemOS& item)
{
    bool ok = false;
    const int codigo = item.codigo.trimmed().toInt(&ok);
    // Raised while the lines are being written, after the stored ones were deleted, so the save
    // depends on leaving the unit without its commit. An empty code or "12A" ends up here.
    if (!ok)
        throw Erro(QStringLiteral("Código de serviço inválido: ") + item.codigo);
    return codigo;
}

// What the header of a stored document holds, read in the saving unit of work.
struct Guardado {
    QString tipo;
    QString numero;
    QString cupom;
    QString status;
    QString venda;
    QDate quitacao;
    QDate fechamento;
    QString turno;
    QString estoqueOS; // what its closing did to the stock ("S", "N"; empty when not recorded)

    // The number the document had, kept as the origin when it changes type.
    QString numeroOrigem() const { return tipo == QLatin1String("ECF") ? cupom : numero; }
    // "F" or "Q" means past the open state: such an order keeps its status and sale flag in a
    // save, and its parts may already be out of the stock.
    bool encerrado() const { return status == QLatin1String("F") || status == QLatin1String("Q"); }
};

std::optional<Guardado> lerGuardado(int chave, TDescTransacao& transacao)
{
    if (chave <= 0)
        return std::nullopt;
    // Makes the select below run in the saving transaction, so it reads the row as this unit holds
    // it.
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(
        QStringLiteral("select VB.TIPO_DOC, VB.NR_PED_ORC_OS, VB.NR_CUPOM_FISCAL, VB.STATUS, VB.VENDA, "
                       "VB.DATA_QUITACAO, VB.DATA_FECHAMENTO, VB.TURNO, VB.ESTOQUE_OS from VEN_BASIC VB where "
                       "VB.CHAVE_TABELA = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    // The values are taken by position and must follow the select list. Type, status and sale flag
    // are trimmed because they are compared with literals or written back.
    return Guardado { q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString(),
        q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toDate(), q.value(6).toDate(),
        q.value(7).toString(), q.value(8).toString() };
}

// The settings a save reads, all before its unit of work (nothing asks the user while it is open).
struct Ajustes {
    bool quitarAutomatico = false;
    bool atualizarEstoque = true; // OS-Atualizar_Estoque_Fechamento, for an order closed before it was recorded
    // Decides which tax code a part line gets: CSOSN when true, SITUACAO_TRIB when false, with the
    // other left empty.
    bool simplesNacional = false;
    QString turno; // of the register day the save's unit took, stamped on an order it settles
    // The lowest code in GR_PRECO, stamped on the part lines as they are written.
    int grupoPreco = 0;
};

// The shift stays empty here: it depends on the register day, which is taken inside the unit of
// work at each try.
Ajustes lerAjustes(const DocumentoOS& d)
{
    Ajustes a;
    a.quitarAutomatico = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-QUITAR_AUT"), false).trimmed()
        == QLatin1String("S");
    a.simplesNacional
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), false).trimmed()
        == QLatin1String("1");
    a.grupoPreco = MostraCampo_Min(QStringLiteral("GR_PRECO"), QStringLiteral("CODIGO")).toInt();
    // A closing request is filled just to borrow its stock setting, so that the save and the
    // closing read it through the same routine.
    PedidoFechamentoOS fechamento;
    Le_Config_Fechamento_OS(fechamento);
    a.atualizarEstoque = fechamento.atualizarEstoque;
    return a;
}

// What a save would change of the order's money, as a list to compare: its lines (kind, code, quantity, unit price),
// its payment lines (plan, due date, value) and its net total, each in a fixed order.
QStringList dinheiroDaTela(const DocumentoOS& d, const TotaisOS& totais)
{
    QStringList linhas;
    for (const ItemOS& item : d.itens) {
        // Blank rows are skipped because itens() does not store them; counting them would make an
        // untouched order look changed. Descriptions and technicians are left out, so editing
        // those is no change of money.
        if ((item.peca() || item.servico()) && !item.emBranco())
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(item.peca() ? QStringLiteral("P") : QStringLiteral("S"), item.codigo.trimmed(),
                              item.qtde.toString(4), item.valorUnitario.toString(4));
    }
    // Sorting makes the comparison ignore the order of the lines: moving a row on the screen does
    // not count as a change.
    linhas.sort();
    QStringList planos;
    for (const PlanoOS& p : d.planos)
        planos << QStringLiteral("%1 %2 %3")
                      .arg(p.codigoPlano)
                      .arg(p.vencimento.toString(Qt::ISODate), p.valor.toString(2));
    planos.sort();
    return linhas + planos + QStringList { totais.liquido.toString(2) };
}

// Builds the same texts from the stored records as dinheiroDaTela does from the screen. Letters,
// column order, decimals and sorting must stay alike in both, or a closed order saved without
// changes would be refused.
QStringList dinheiroGuardado(const DadosOS& g)
{
    // Fixed decimals make equal amounts equal as text: a quantity of 2 and one of 2.00 both read
    // 2.0000.
    const auto valor = [](const QSqlRecord& r, const char* coluna, int casas) {
        return decimalDoValor(r.value(QString::fromLatin1(coluna))).toString(casas);
    };
    QStringList linhas;
    for (const QSqlRecord& r : g.itens)
        linhas << QStringLiteral("P %1 %2 %3")
                      .arg(r.value(QStringLiteral("CODIGO_PRODUTO")).toString().trimmed(), valor(r, "QTDE", 4),
                          valor(r, "VALOR_UNITARIO", 4));
    for (const QSqlRecord& r : g.servicos)
        linhas << QStringLiteral("S %1 %2 %3")
                      .arg(r.value(QStringLiteral("CODIGO_SERVICO")).toString().trimmed(), valor(r, "QTDE", 4),
                          valor(r, "VALOR_UNITARIO", 4));
    linhas.sort();
    QStringList planos;
    for (const QSqlRecord& r : g.planos)
        planos << QStringLiteral("%1 %2 %3")
                      .arg(r.value(QStringLiteral("CODIGO_PLANO")).toInt())
                      .arg(r.value(QStringLiteral("VENCIMENTO")).toDate().toString(Qt::ISODate), valor(r, "VALOR", 2));
    planos.sort();
    // Without a header record this is an empty text, which differs from the net total the screen
    // side writes.
    const QString liquido = g.basico.isEmpty() ? QString() : valor(g.basico.first(), "VR_TOTAL_LIQUIDO", 2);
    return linhas + planos + QStringList { liquido };
}

// A saved order settled by its save is settled today: the shift of today's open day, held by the save's unit, is
// stamped on it; none when no day of today is open (the order then counts in the first shift, as a sale of no shift).
QString turnoDaQuitacaoDeHoje(TDescTransacao& transacao)
{
    const std::optional<DiaDeCaixa> dia = Dia_Caixa_Aberto_Da_Data(plataforma::hoje());
    // The day is first looked up and then taken. If it can no longer be taken as open, the result
    // is an empty shift and not an error.
    return dia && Toma_Dia_Caixa_Aberto(*dia, QStringLiteral("A"), transacao) ? dia->turno : QString();
}

// One try of the save. It works on the caller's document through references, so key, number and
// line order change there directly, while versaoGravada and statusGravado hold results that
// GravarOS copies after the commit. Entry is through executar, which fixes the order of the other
// steps.
struct Gravacao {
    DocumentoOS& doc;
    const TotaisOS& totais;
    const Ajustes& ajustes;
    TDescTransacao& transacao;
    // The number drawn by an earlier try of this save: nobody else was given it, so a retry keeps it.
    QString& numeroSorteado;

    Condicao daChave() const { return Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { doc.chave }); }
    QString tipo() const { return doc.tipoEfetivo(); }

    QString numeroNovo() const
    {
        // The number lives in GravarOS, outside the retried block. The first try draws it and a
        // later one finds it filled and skips the draw.
        if (numeroSorteado.isEmpty())
            Proximo_Numero_OS(doc.filial, tipo(), numeroSorteado);
        if (numeroSorteado.isEmpty())
            throw Erro(QStringLiteral("Não foi possível gerar o número da O.S."));
        return numeroSorteado;
    }

    // The header columns that a new document inserts and a stored one updates, in the update's order.
    QList<std::pair<QString, QVariant>> colunasCabecalho(const QString& venda) const
    {
        // The positions matter: documentoGuardado inserts STATUS at index 10, just after
        // VR_TOTAL_LIQUIDO, so a column added or removed before that point moves it.
        return {
            { QStringLiteral("VENDA"), venda },
            { QStringLiteral("RECEBIDO"), QStringLiteral("N") },
            { QStringLiteral("CANCELADO"), QStringLiteral("N") },
            { QStringLiteral("TIPO_DOC"), tipo() },
            { QStringLiteral("DATA_EMISSAO"), data(doc.data) },
            { QStringLiteral("DESCONTO_PERCENT"), decimal(doc.descontoPercentual) },
            { QStringLiteral("DESCONTO_VALOR"), decimal(doc.descontoValor) },
            { QStringLiteral("MAO_OBRA"), decimal(totais.servicos) },
            { QStringLiteral("CODIGO_CLIENTE"), doc.cliente.codigo },
            { QStringLiteral("VR_TOTAL_LIQUIDO"), decimal(totais.liquido) },
            { QStringLiteral("HORA"), doc.hora.isValid() ? QVariant(doc.hora) : QVariant(QMetaType(QMetaType::QTime)) },
            { QStringLiteral("NR_PED_ORC_OS_INFORMADO"), doc.nrInformado },
            { QStringLiteral("FILIAL"), doc.filial },
            { QStringLiteral("LOCAL_OS"), doc.localExterno ? QStringLiteral("E") : QStringLiteral("I") },
            { QStringLiteral("ANDA_OS"), codigoOuNulo(doc.andamento) },
            { QStringLiteral("CODIGO_VENDEDOR"), doc.vendedor },
            { QStringLiteral("BUSCA_GENERICA"), doc.pesquisa },
            { QStringLiteral("DF"), simNao(tipo() == kTipoOS) },
            { QStringLiteral("FILIAL_ESTOQUE"), doc.filial },
            { QStringLiteral("EM_EDICAO"), QStringLiteral("N") },
            { QStringLiteral("ENDERECO_ENTREGA_OS"), simNao(doc.enderecoEntrega) },
            { QStringLiteral("DESCONTO_TOTAL_VR"), decimal(totais.descontoTotal) },
        };
    }

    // The customer as shown on the order, written to VEN_ORCA under the order's key. The registry
    // row in CLIENTES is not touched by these columns.
    QList<std::pair<QString, QVariant>> colunasCliente() const
    {
        const ClienteOS& c = doc.cliente;
        return {
            { QStringLiteral("CLIENTE"), c.nome },
            { QStringLiteral("NOME_FANTASIA"), c.nomeFantasia },
            { QStringLiteral("ENDERECO"), c.endereco },
            { QStringLiteral("NUMERO_ENDE"), c.numero },
            { QStringLiteral("CIDADE"), c.cidade },
            { QStringLiteral("CODIGO_CIDADE"), c.codigoCidade },
            { QStringLiteral("BAIRRO"), c.bairro },
            { QStringLiteral("ESTADO"), c.estado },
            { QStringLiteral("CEP"), c.cep },
            { QStringLiteral("FONE1"), c.fone1 },
            { QStringLiteral("FONE2"), c.fone2 },
            { QStringLiteral("CGC_CPF"), c.cpfCnpj },
            { QStringLiteral("INSC_EST_RG"), c.inscEstadualRg },
            { QStringLiteral("DATA_ANIVER"), data(c.aniversario) },
            { QStringLiteral("SOLICITOU_SERVICO"), c.solicitante },
            { QStringLiteral("OBSERV1"), c.equipamento },
            { QStringLiteral("OBSERV2"), c.defeito },
            { QStringLiteral("PESQUISA1"), doc.pesquisa },
        };
    }

    void inserir(const QString& tabela, const QList<std::pair<QString, QVariant>>& colunas)
    {
        QStringList nomes { QStringLiteral("CHAVE_TABELA") };
        QVariantList valores { doc.chave };
        for (const auto& [coluna, valor] : colunas) {
            nomes << coluna;
            valores << valor;
        }
        InsereRegisto(tabela, nomes, valores, transacao);
    }

    // One update per column, in list order, all on the row of doc.chave. An empty list writes
    // nothing, which documentoGuardado relies on when no settlement stamp is missing.
    void alterar(const QString& tabela, const QList<std::pair<QString, QVariant>>& colunas)
    {
        const Condicao condicao = daChave();
        for (const auto& [coluna, valor] : colunas)
            AlteraRegistro(tabela, coluna, valor, condicao, transacao);
    }

    void novoDocumento(int chave)
    {
        // Set before anything is written, because inserir, itens and planos take the key from the
        // document.
        doc.chave = chave;
        doc.numero = numeroNovo();
        const QString lista = Lista_Tecnicos_OS(doc.itens);
        // With automatic settlement the order is born as a sale: VENDA "S", status "Q", both dates
        // equal to the document's date and the shift of its register day. Otherwise it starts as
        // "A" with those dates and the shift null.
        const bool quitar = ajustes.quitarAutomatico;
        auto colunas = colunasCabecalho(simNao(quitar));
        statusGravado = quitar ? QStringLiteral("Q") : QStringLiteral("A");
        colunas << std::pair { QStringLiteral("STATUS"), QVariant(statusGravado) }
                << std::pair { QStringLiteral("NR_PED_ORC_OS"), QVariant(doc.numero) }
                << std::pair { QStringLiteral("TECNICOS"), QVariant(lista) }
                << std::pair { QStringLiteral("TECNICOS_DIFERENTES"), QVariant(simNao(Tecnicos_Diferentes_OS(lista))) }
                << std::pair { QStringLiteral("DATA_QUITACAO"), quitar ? data(doc.data) : data({}) }
                << std::pair { QStringLiteral("DATA_FECHAMENTO"), quitar ? data(doc.data) : data({}) }
                << std::pair { QStringLiteral("TURNO"), quitar ? QVariant(ajustes.turno) : textoNulo() };
        inserir(kVenBasic, colunas);
        inserir(QStringLiteral("VEN_ORCA"), colunasCliente());
    }

    void documentoGuardado(const Guardado& g, const VendaGuardada& travada)
    {
        // A change of type, such as a quote turned into an order, draws a number for the new type
        // and keeps the old number and type as the origin. With the type unchanged, the stored
        // number wins over the one in the document.
        if (g.tipo != tipo()) {
            doc.numero = numeroNovo();
            alterar(kVenBasic,
                { { QStringLiteral("NR_PED_ORC_OS"), doc.numero }, { QStringLiteral("ORIGEM_DOC"), g.numeroOrigem() },
                    { QStringLiteral("ORIGEM_TIPO_DOC"), g.tipo } });
        } else {
            doc.numero = g.numero;
        }
        // A closed or settled order keeps its state (and its sale flag): only the lifecycle changes them.
        const bool quitar = ajustes.quitarAutomatico;
        auto colunas = colunasCabecalho(g.encerrado() ? g.venda : simNao(quitar));
        statusGravado = g.encerrado() ? g.status : QStringLiteral("A");
        // A closed or settled order gets no STATUS column here, so its state is not overwritten
        // with "A".
        if (!g.encerrado())
            colunas.insert(10, std::pair { QStringLiteral("STATUS"), QVariant(statusGravado) });
        // Counts from the version read under the lock, the same sum as versaoGravada, so the
        // document and the row agree after the commit.
        colunas << std::pair { QStringLiteral("VERSAO"), QVariant(travada.versao + 1) };
        alterar(kVenBasic, colunas);
        // Settles a stored order with today's date, unlike a new one, which takes the document's
        // date. Stamps already present are kept: an order closed on 3 May and not yet settled gets
        // DATA_QUITACAO today, status "Q", and still shows 3 May as its closing.
        if (quitar) {
            const QDate hoje = plataforma::hoje();
            QList<std::pair<QString, QVariant>> quitacao;
            if (!g.quitacao.isValid()) {
                statusGravado = QStringLiteral("Q");
                quitacao << std::pair { QStringLiteral("DATA_QUITACAO"), QVariant(hoje) };
                quitacao << std::pair { QStringLiteral("STATUS"), QVariant(statusGravado) };
            }
            if (!g.fechamento.isValid())
                quitacao << std::pair { QStringLiteral("DATA_FECHAMENTO"), QVariant(hoje) };
            // An order that already has a shift keeps it, and an empty shift from the register is
            // not written over it.
            if (g.turno.trimmed().isEmpty() && !ajustes.turno.isEmpty())
                quitacao << std::pair { QStringLiteral("TURNO"), QVariant(ajustes.turno) };
            alterar(kVenBasic, quitacao);
        }
        alterar(QStringLiteral("VEN_ORCA"), colunasCliente());
    }

    void itens()
    {
        // Stable, so rows with the same ordemItem keep their order on the screen. The new numbers
        // are stored back in the document, and a retry sorts an already ordered list.
        std::stable_sort(doc.itens.begin(), doc.itens.end(),
            [](const ItemOS& a, const ItemOS& b) { return a.ordemItem < b.ordemItem; });
        // One sequence runs through services and parts, which lets the two tables be merged back
        // in screen order. Blank rows take a number too: service, part, blank, service are stored
        // as 1, 2 and 4.
        for (qsizetype i = 0; i < doc.itens.size(); ++i)
            doc.itens[i].ordemItem = int(i) + 1;
        InsercaoLogada servicos(QStringLiteral("VEN_SERV"),
            { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PRODUTO"),
                QStringLiteral("CODIGO_SERVICO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDE"),
                QStringLiteral("VALOR_UNITARIO"), QStringLiteral("TIPO_ITEM"), QStringLiteral("ORDEM_ITEM"),
                QStringLiteral("TECNICO") },
            transacao);
        for (const ItemOS& item : doc.itens) {
            if (!item.servico() || item.emBranco())
                continue;
            // Without a technician per item, the order's own technician goes on the service lines;
            // code 0 is stored as null.
            const int tecnico = doc.tecnicoPorItem ? item.tecnico : doc.tecnico;
            // Services share the product code kProdutoServico, and the real code goes in
            // CODIGO_SERVICO. ORDEM and ORDEM_ITEM receive the same number.
            servicos.inserir(
                { doc.chave, item.ordemItem, kProdutoServico, codigoServico(item), item.descricao, decimal(item.qtde),
                    decimal(item.valorUnitario), QStringLiteral("S"), item.ordemItem, codigoOuNulo(tecnico) });
        }
        InsercaoLogada pecas(QStringLiteral("VEN_ITENS"),
            { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PRODUTO"),
                QStringLiteral("QTDE"), QStringLiteral("SITUACAO_TRIB"), QStringLiteral("ALIQUOTA_ICMS"),
                QStringLiteral("ALIQUOTA_IPI"), QStringLiteral("CLASSIFIC_FISCAL"), QStringLiteral("VALOR_UNITARIO"),
                QStringLiteral("VALOR_TOTAL"), QStringLiteral("VALOR_TOTAL_COM_DESCONTO"), QStringLiteral("LUCRO"),
                QStringLiteral("ORDEM_ITEM"), QStringLiteral("GR_PRECO_PROD"), QStringLiteral("NCM"),
                QStringLiteral("CFOP_ITENS"), QStringLiteral("CSOSN") },
            transacao);
        for (const ItemOS& item : doc.itens) {
            // The same two conditions as the part lines in dinheiroDaTela, so what is compared is
            // what gets stored.
            if (!item.peca() || item.emBranco())
                continue;
            pecas.inserir(linhaPeca(item));
        }
    }

    // Gives the values of one VEN_ITENS row, completed with tax data and cost read from the
    // product at the time of the save. Saving again therefore refreshes these fields from the
    // registry.
    QVariantList linhaPeca(const ItemOS& item) const
    {
        const QString codigo = item.codigo.trimmed();
        QSqlQuery p = Executa_Select(
            QStringLiteral("select P.CST_PARA_DENTRO, P.CSOSN_PARA_DENTRO, P.CODIGO_MERCOSUL, "
                           "P.CFOP_PADRAO_PARA_DENTRO, P.PCO_CUSTO from PRODUTOS P where P.CODIGO = ?"),
            { codigo });
        // A code without a product row is not refused: its tax fields stay empty and its cost
        // counts as zero in the profit.
        const bool achou = p.next();
        const auto campo = [&](int i) { return achou ? textoDoCampo(p, i).trimmed() : QString(); };
        // The CFOP is kept as the product holds it ("5.102").
        const QString cfop = achou && !p.value(3).isNull() ? decimalDoCampo(p, 3).toString(3) : QString();
        const Decimal custo = achou ? decimalDoCampo(p, 4) : Decimal(0);
        QSqlQuery t = Executa_Select(
            QStringLiteral("select first 1 T.ALIQ_ICMS_INTERNA from PRODUTOS_TRIB T where T.CODIGO_PRODUTO = ?"),
            { codigo });
        const Decimal aliquotaIcms = t.next() ? decimalDoCampo(t, 0) : Decimal(0);
        const Decimal total = item.valorTotal();
        // Seventeen values in the order of the column list that itens() gives to the insertion; a
        // change in one list needs the same change in the other. The discounted value and the
        // profit both use the order's totals, so they depend on the whole document and not just on
        // this line.
        return { doc.chave, item.ordemItem, codigo, decimal(item.qtde), ajustes.simplesNacional ? QString() : campo(0),
            decimal(aliquotaIcms), decimal(Decimal(0)), QStringLiteral(" "), decimal(item.valorUnitario),
            decimal(total), decimal(Valor_Com_Desconto_OS(total, totais)),
            decimal(Lucro_Item_OS(total, item.qtde, custo, totais)), item.ordemItem, ajustes.grupoPreco, campo(2), cfop,
            ajustes.simplesNacional ? campo(1) : QString() };
    }

    void planos()
    {
        InsercaoLogada linhas(QStringLiteral("VEN_PLANO"),
            { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PLANO"),
                QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VR_LIQ_PECAS"),
                QStringLiteral("VR_LIQ_SERV"), QStringLiteral("VR_PRODUTO_GENERICO") },
            transacao);
        int ordem = 0;
        // ORDEM restarts at 1 and follows the list, so the first payment row on the screen is
        // number 1.
        for (const PlanoOS& plano : doc.planos) {
            // Each payment value is also stored split into parts, services and generic product,
            // worked out from the order's totals.
            const DivisaoPlanoOS parte = Divide_Plano_OS(plano.valor, totais);
            linhas.inserir({ doc.chave, ++ordem, plano.codigoPlano, data(plano.vencimento), decimal(plano.valor),
                decimal(parte.pecas), decimal(parte.servicos), decimal(parte.generico) });
        }
    }

    // Runs in every save, whether the document is new or stored. The customer's row is shared with
    // other orders, so two workstations can collide here; GravarOS then repeats the try.
    void ultimaCompra()
    {
        const Condicao doCliente(QStringLiteral("where CODIGO_CLIENTE = ?"), { doc.cliente.codigo });
        AlteraRegistro(
            QStringLiteral("CLIENTES"), QStringLiteral("DATA_ULTIMA_COMPRA"), data(doc.data), doCliente, transacao);
        AlteraRegistro(QStringLiteral("CLIENTES"), QStringLiteral("VR_ULTIMA_COMPRA"), decimal(totais.liquido),
            doCliente, transacao);
    }

    // The part lines stored for the order, read in this unit.
    QList<QSqlRecord> pecasGuardadas()
    {
        // Reads through the unit's transaction, so the result depends on the moment: before the
        // deletion it gives the old lines, after itens() the new ones.
        const TransacaoEmUso emUso(transacao);
        return CarregaDadosParaQuerys(doc.chave).itens;
    }

    // The count of changes and the status the save leaves.
    int versaoGravada = 0;
    QString statusGravado;

    // chaveNova: the key drawn for a new document; 0 for a stored one.
    void executar(int chaveNova)
    {
        bool pecasNoEstoque = false;
        if (chaveNova > 0) {
            novoDocumento(chaveNova);
        } else {
            // The stored order, locked by its door: changed on another workstation since the screen loaded it, or
            // closed, its money changes no more (only through its reopening).
            VendaVista vista;
            // What the screen knew of the order when it was loaded. Trava_Venda_Guardada receives
            // it together with the key to judge whether the stored row has moved on.
            vista.versao = doc.versao;
            // An empty status is left out of the view instead of being translated into a state.
            if (!doc.status.isEmpty())
                vista.estado = Estado_Venda(EspecieVenda::OrdemServico, doc.status, QStringLiteral("N"));
            vista.tipo = doc.tipoEfetivo();
            vista.numero = doc.numero;
            const VendaGuardada travada = Trava_Venda_Guardada(transacao, doc.chave, MudancaVenda::AlterarDados, vista);
            // An order that is no longer open may still be saved when its money is the same, for
            // example to correct a description. A difference in lines, payments or net total is
            // put to Exige_Mudanca_Venda as a full save.
            if (travada.estado != EstadoVenda::Aberta) {
                const TransacaoEmUso emUso(transacao);
                if (dinheiroDaTela(doc, totais) != dinheiroGuardado(CarregaDadosParaQuerys(doc.chave)))
                    Exige_Mudanca_Venda(travada, MudancaVenda::Gravar);
            }
            versaoGravada = travada.versao + 1;
            const std::optional<Guardado> guardado = lerGuardado(doc.chave, transacao);
            if (!guardado)
                throw Erro(QStringLiteral("A O.S. não foi encontrada para ser alterada."));
            // A closed order whose closing took its parts gives back the stored ones and takes the new ones: the
            // stock moves by the difference.
            pecasNoEstoque
                = guardado->encerrado() && Fechamento_Baixou_Estoque(guardado->estoqueOS, ajustes.atualizarEstoque);
            // Has to come before the deletion, because it reads the stored lines. With 5 units
            // stored and 3 on the screen, 5 go back here and 3 leave after itens(), a net return
            // of 2.
            if (pecasNoEstoque)
                ExtornaItensOS(pecasGuardadas(), doc.chave, transacao);
            // The lines are replaced as a whole, not matched one by one, so rows removed on the
            // screen need no handling of their own.
            for (const char* tabela : { "VEN_SERV", "VEN_ITENS", "VEN_PLANO" })
                ExcluiRegistro(QString::fromLatin1(tabela), daChave(), transacao);
            documentoGuardado(*guardado, travada);
        }
        itens();
        // The new lines are read back from the table, so the stock follows what was stored and not
        // the rows of the screen.
        if (pecasNoEstoque)
            BaixaItensOS(pecasGuardadas(), doc.chave, transacao);
        planos();
        ultimaCompra();
    }
};

// Asks for the key column of the row with that key; an empty answer means there is no such row.
// This tells a new order from a stored one in GravarOS.
bool chaveGuardada(int chave)
{
    return chave > 0
        && !MostraCampo_Txt(
            kVenBasic, QStringLiteral("CHAVE_TABELA"), QString::number(chave), QStringLiteral("CHAVE_TABELA"))
                .isEmpty();
}
} // namespace

// Codes are padded to three digits and follow the item order, repeats included: technicians 7 and
// 12 give "007,012". Without a service that has a technician the list is "001", so it is not
// empty.
QString Lista_Tecnicos_OS(const QList<ItemOS>& itens)
{
    QStringList codigos;
    for (const ItemOS& item : itens) {
        if (item.servico() && item.tecnico != 0)
            codigos << QStringLiteral("%1").arg(item.tecnico, 3, 10, QLatin1Char('0'));
    }
    return codigos.isEmpty() ? QStringLiteral("001") : codigos.join(QLatin1Char(','));
}

bool Tecnicos_Diferentes_OS(const QString& lista)
{
    const QStringList codigos = lista.split(QLatin1Char(','), Qt::SkipEmptyParts).mid(0, kTecnicosComparados);
    // Compares with the first code: "007,007" gives false and "007,012" gives true. An empty list
    // gives false without reaching first(), because there is nothing to iterate.
    return std::any_of(codigos.begin(), codigos.end(),
        [&](const QString& codigo) { return codigo.trimmed() != codigos.first().trimmed(); });
}

// Whatever may ask the user or refuse comes before the unit of work, so no lock is held while a
// message waits. False means nothing was saved; apart from silent aborts, the reason was shown
// here or by the routine that refused.
bool GravarOS(DocumentoOS& documento)
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    // Kept for restaura, since a try writes the new key and number into the document.
    const int chaveAntes = documento.chave;
    const QString numeroAntes = documento.numero;
    TotaisOS totais;
    try {
        // Worked out once and used by every try. A failure here ends the save before a key or
        // number has been drawn.
        totais = CalculaTotaisFormPed(documento);
    } catch (const std::exception& erro) {
        if (!Avisa_Conexao_Perdida(erro))
            ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral("ERRO CALC. PROD. GENERICO"), MsgErro);
        return false;
    }
    if (documento.vendedor <= 0) {
        ExibeMsg(QStringLiteral("O vendedor ainda não foi informado, não é possível gravar."),
            QStringLiteral("INFORMAR O VENDEDOR"), MsgErro);
        return false;
    }
    Ajustes ajustes;
    int chaveNova = 0;
    std::optional<LancamentoNoCaixa> caixa; // a new order's register day, held by the save's unit of work
    try {
        // Decided by the database and not by the document's key alone, because a key can belong to
        // a row that no longer exists.
        const bool novo = !chaveGuardada(documento.chave);
        if (novo && documento.versao) {
            // Loaded from the database and gone since: deleted on another workstation, not a new order to write.
            ExibeMsg(Texto_Venda_Mudou(documento.tipoEfetivo(), documento.numero,
                         Estado_Venda(EspecieVenda::OrdemServico, documento.status, QStringLiteral("N")), std::nullopt,
                         true),
                QStringLiteral("GRAVAR O.S."), MsgAviso);
            return false;
        }
        // A stored order skips this check, as its save does not take the register day of the
        // document's date.
        if (novo
            && !Verifica_Caixa_Aberto(
                documento.data.toString(QStringLiteral("dd/MM/yyyy")), QString(), true, QString()))
            return false;
        // Just prepared at this point; the day itself is taken inside the unit, at each try.
        if (novo)
            caixa.emplace(documento.data);
        if (!Valida_Filial_Lancamento(documento.filial))
            return false;
        ajustes = lerAjustes(documento);
        // Drawn before the unit of work: a failure here is told by the routine itself.
        if (novo && (chaveNova = Nova_Chave_VenBasic()) <= 0)
            return false;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        if (!Avisa_Conexao_Perdida(erro))
            ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral("ERRO GRAVAR O.S."), MsgErro);
        return false;
    }
    // Declared outside the repeated block so that a second try keeps the number drawn by the
    // first.
    QString numeroSorteado;
    // Without this, a new order that failed would keep a key with no row behind it and a number
    // that was not stored.
    const auto restaura = [&] {
        documento.chave = chaveAntes;
        documento.numero = numeroAntes;
    };
    try {
        // Another workstation wrote a row this save writes too (the client's last purchase): start over.
        Repete_Se_Conflito([&] {
            // Each try starts from the document as the user left it; the previous one may have set
            // key and number already.
            restaura();
            UnidadeDeTrabalho unidade;
            // A new order takes the shift of its own register day, whether or not it is settled
            // now. A stored one needs a shift just for automatic settlement, and then it is
            // today's. With neither, the shift stays empty.
            if (caixa)
                ajustes.turno = Turno_Do_Dia_Tomado(caixa->tomar(unidade));
            else if (ajustes.quitarAutomatico)
                ajustes.turno = turnoDaQuitacaoDeHoje(unidade);
            // The last two values start versaoGravada and statusGravado, which executar fills in.
            Gravacao gravacao { documento, totais, ajustes, unidade.transacao(), numeroSorteado, 0, {} };
            gravacao.executar(chaveNova);
            unidade.commit();
            // Copied after the commit, so a failed try leaves the document with the version and
            // status it was loaded with. The next save compares against these values, which lets
            // the user go on editing without reloading.
            documento.versao = gravacao.versaoGravada;
            documento.status = gravacao.statusGravado;
        });
    } catch (const AbortoSilencioso&) {
        restaura();
        return false;
    } catch (const VendaRecusada& recusa) {
        // The refusal carries its own text, shown as a warning and without the note about the
        // cancelled transaction. The document gets its former key and number back first, as in the
        // other failures.
        restaura();
        ExibeMsg(recusa.mensagem(), QStringLiteral("GRAVAR O.S."), MsgAviso);
        return false;
    } catch (const std::exception& erro) {
        restaura();
        // The generators are left where they are: the numbers others drew must not be handed out again.
        if (Avisa_Conexao_Perdida(erro))
            return false;
        Recua_Generator_OS(documento.filial, documento.tipoEfetivo());
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral("ERRO GRAVAR O.S."), MsgErro);
        return false;
    }
    // Shown once the unit of work is over, so nothing in the database waits for the user to close
    // the message.
    ExibeMsg(QStringLiteral("O.S. de Nr ") + documento.numero + QStringLiteral(" foi gravado(a) com sucesso"),
        QStringLiteral("GRAVAR"), MsgInformacao);
    return true;
}

} // namespace pellurix
