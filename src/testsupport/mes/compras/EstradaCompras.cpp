/*
 * Plays a day of purchasing for the shop: supplier invoices are drawn, written as XML, read back
 * and saved as purchases, and then purchase orders are saved and converted by the invoice that
 * delivers them. Imports run first because the orders ask for supplier products that imports have
 * registered. The steps share one random generator, one result, the process clock and a scripted
 * clerk that answers the message boxes. A step that fails adds its reason to the result's list and
 * ends that invoice or order, and the run goes on with the next.
 */
#include "testsupport/mes/compras/EstradaCompras.h"

#include "platform/Relogio.h"
#include "purchases/CadastroProdutosImportados.h"
#include "purchases/CargaCompra.h"
#include "purchases/ConclusaoImportacao.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/ImportacaoNFe.h"
#include "purchases/ImportacaoXmlCompra.h"
#include "purchases/PagamentosCompra.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/mes/compras/BalcaoMes.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <functional>
#include <numeric>
#include <set>

namespace pellurix::mes {

using namespace compras;

namespace {

// The month's suppliers: each sells some of the shop's own products and a few of its own lines.
struct LinhaFornecedor {
    // Prices are kept as text and parsed straight into Decimal by itemLinhaPropria, so no
    // floating-point rounding gets in.
    const char* nome;
    const char* ncm;
    const char* unitario;
};

// A supplier is known by its index in this list, and codes and barcodes are built from that index.
// Inserting or reordering entries would detach products already registered from their supplier.
const QList<FornecedorMes>& fornecedoresMes()
{
    static const QList<FornecedorMes> lista {
        { Cnpj_Com_Digitos(QStringLiteral("617283940001")), QStringLiteral("DISTRIBUIDORA SOL NASCENTE LTDA") },
        { Cnpj_Com_Digitos(QStringLiteral("528371640001")), QStringLiteral("ATACADAO VALE VERDE LTDA") },
        { Cnpj_Com_Digitos(QStringLiteral("439182730001")), QStringLiteral("COMERCIAL BOA PRACA LTDA") },
    };
    return lista;
}

// All suppliers sell these same lines. The name, NCM and price are common, while the code and
// barcode differ per supplier, so the shop registers them as separate products.
const QList<LinhaFornecedor>& linhasProprias()
{
    static const QList<LinhaFornecedor> linhas {
        { "CAFE TORRADO MOIDO 500G", "09012100", "14.90" },
        { "ACUCAR CRISTAL 1KG", "17019900", "4.35" },
        { "ARROZ TIPO 1 5KG", "10063021", "22.40" },
        { "FEIJAO CARIOCA 1KG", "07133319", "7.80" },
        { "OLEO DE SOJA 900ML", "15079011", "6.95" },
        { "MACARRAO ESPAGUETE 500G", "19021900", "3.60" },
    };
    return linhas;
}

// The supplier's own code and barcode of one of its lines.
QString codigoLinhaPropria(int fornecedor, int linha)
{
    return QStringLiteral("F%1L%2").arg(fornecedor + 1).arg(linha + 1);
}

QString gtinLinhaPropria(int fornecedor, int linha)
{
    const QString fornecedorTexto = QStringLiteral("%1").arg(fornecedor + 1, 3, 10, QLatin1Char('0'));
    const QString linhaTexto = QStringLiteral("%1").arg(linha + 1, 2, 10, QLatin1Char('0'));
    return Gtin_Com_Digito(QStringLiteral("7899") + fornecedorTexto + linhaTexto + QStringLiteral("000"));
}

// A supplier's own line as an item of its note (quantity drawn by the caller).
ItemNotaFornecedor itemLinhaPropria(int fornecedor, int linha)
{
    // The line must be a valid index of linhasProprias. The unit is not set here, so the item
    // keeps its default, which gravarOrdem later copies into the order.
    const LinhaFornecedor& l = linhasProprias().at(linha);
    ItemNotaFornecedor item;
    item.codigo = codigoLinhaPropria(fornecedor, linha);
    item.nome = QString::fromLatin1(l.nome);
    item.gtin = gtinLinhaPropria(fornecedor, linha);
    item.ncm = QString::fromLatin1(l.ncm);
    item.unitario = Decimal::fromString(QString::fromLatin1(l.unitario));
    return item;
}

// A product of the shop a supplier also sells: its barcode is how the import finds it.
struct ProdutoDaLoja {
    QString codigo, nome, gtin, ncm, unidade;
    Decimal custo;
};

// Picks active products whose barcode and NCM have full length. The order by code keeps each
// product at the same index, so that a seed draws the same goods again from the same data.
QList<ProdutoDaLoja> produtosComCodigoBarras()
{
    QList<ProdutoDaLoja> produtos;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO, NOME, CODIGO_BARRA, CODIGO_MERCOSUL, MEDIDA, PCO_CUSTO FROM PRODUTOS WHERE "
                       "COALESCE(DESATIVADO, 'N') <> 'S' AND CHAR_LENGTH(TRIM(CODIGO_BARRA)) = 13 AND "
                       "CHAR_LENGTH(TRIM(CODIGO_MERCOSUL)) = 8 ORDER BY CODIGO"));
    while (q.next()) {
        ProdutoDaLoja p { q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
            Decimal::fromString(q.value(5).toString()) };
        // Length alone does not make a usable barcode: the check digit is recomputed from the
        // first twelve digits, and products that do not match are left out.
        if (p.gtin == Gtin_Com_Digito(p.gtin.left(12)))
            produtos << p;
    }
    return produtos;
}

// Both ends are included, and de must not exceed ate. Each call advances the shared generator, so
// an added or removed draw changes everything drawn after it for the same seed.
int sorteiaEntre(std::mt19937& sorteio, int de, int ate)
{
    return std::uniform_int_distribution<int>(de, ate)(sorteio);
}

// Serves a single run. The request and the generator are held by reference and must outlive the
// object.
class EstradaCompras {
public:
    EstradaCompras(const PedidoCompras& pedido, std::mt19937& sorteio)
        : m_pedido(pedido)
        , m_sorteio(sorteio)
        , m_balcao(m_resultado.falhas, QStringLiteral("compras"))
        , m_pasta(QDir(pedido.pastaMes).filePath(QStringLiteral("compras")))
    {
    }

    ResultadoCompras executar()
    {
        // The BalcaoMes constructor has already written the reason to the failure list, so the
        // result goes back as it is.
        if (!m_balcao.pronto())
            return m_resultado;
        if (!QDir().mkpath(m_pasta)) {
            m_resultado.falhas << QStringLiteral("Não foi possível criar a pasta das notas dos fornecedores: ")
                    + m_pasta;
            return m_resultado;
        }
        // Loaded once before the imports. Products registered during this run do not join the
        // list; they come back through the suppliers' own lines.
        m_produtosLoja = produtosComCodigoBarras();
        for (int i = 0; i < m_pedido.importacoes; ++i)
            importar(i);
        for (int i = 0; i < m_pedido.ordensConvertidas; ++i)
            ordemConvertida(i);
        return m_resultado;
    }

private:
    // Unique per supplier, series 1: the year, the day and the note's place in the day (the imports first, then
    // the orders' invoices).
    int numeroNota(int sequencia) const
    {
        // On 31 March 2026, day 90 of the year, sequence 1 gives 26 * 100000 + 90 * 100 + 1 =
        // 2609001. The sequence has two digits of room, so imports and orders together must stay
        // below 100 or the numbers run into the next day's.
        return (m_pedido.dia.year() % 100) * 100000 + m_pedido.dia.dayOfYear() * 100 + sequencia;
    }

    QDateTime momento(int hora) const { return QDateTime(m_pedido.dia, QTime(hora, 0)); }

    // Draws one to four different items, told apart by barcode. Repeats are discarded and the
    // tries stop at three times the target, so the list can come out shorter than drawn. It is
    // never empty, since the first draw is always accepted.
    QList<ItemNotaFornecedor> itensSorteados(int fornecedor)
    {
        QList<ItemNotaFornecedor> itens;
        const int quantos = sorteiaEntre(m_sorteio, 1, 4);
        std::set<QString> escolhidos;
        for (int n = 0; n < quantos * 3 && itens.size() < quantos; ++n) {
            const int total = int(linhasProprias().size() + m_produtosLoja.size());
            // One draw covers both sources: low values pick a supplier line and the rest a shop
            // product. With six supplier lines, k = 8 is the shop product at index 2, and its
            // supplier code uses k itself, as in "F1P8".
            const int k = sorteiaEntre(m_sorteio, 0, total - 1);
            ItemNotaFornecedor item;
            if (k < linhasProprias().size()) {
                item = itemLinhaPropria(fornecedor, k);
            } else {
                const ProdutoDaLoja& p = m_produtosLoja.at(k - linhasProprias().size());
                item.codigo = QStringLiteral("F%1P%2").arg(fornecedor + 1).arg(k);
                item.nome = p.nome;
                item.gtin = p.gtin;
                item.ncm = p.ncm;
                // A product without a cost is sold at 5, since a zero price would make a worthless
                // item. Other costs are rounded to cents.
                item.unitario = p.custo.isZero() ? Decimal(5) : p.custo.arredondado(2, Arredondamento::MeioParaCima);
            }
            // A repeat is dropped before its quantity is drawn, so it costs the generator just the
            // draw of k.
            if (!escolhidos.insert(item.gtin).second)
                continue;
            item.quantidade = Decimal(sorteiaEntre(m_sorteio, 2, 24));
            itens << item;
        }
        return itens;
    }

    // The supplier's note written and kept in the month's folder; empty path on failure (told).
    QString notaDoFornecedor(
        int sequencia, int fornecedor, const QList<ItemNotaFornecedor>& itens, int hora, NotaFornecedorMes& nota)
    {
        // The installment count is drawn here, so each note takes one more draw after its items.
        // The signature is requested for the CNPJ of the supplier issuing the note.
        PedidoNotaFornecedor p;
        p.fornecedor = fornecedoresMes().at(fornecedor);
        p.cnpjDestinatario = m_pedido.cnpjLoja;
        p.numero = numeroNota(sequencia);
        p.emissao = momento(hora);
        p.itens = itens;
        p.parcelas = sorteiaEntre(m_sorteio, 1, 3);
        nota = Emite_Nota_Fornecedor(p, m_pedido.assinatura(p.fornecedor.cnpj));
        if (!nota.erro.isEmpty()) {
            m_resultado.falhas << QStringLiteral("Nota %1 do fornecedor: %2").arg(p.numero).arg(nota.erro);
            return {};
        }
        // Named after the access key, so different notes of the month do not overwrite each other.
        const QString arquivo = QDir(m_pasta).filePath(nota.chave + QStringLiteral("-nfe.xml"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(nota.xml) != nota.xml.size()) {
            m_resultado.falhas << QStringLiteral("Não foi possível gravar a nota do fornecedor em ") + arquivo;
            return {};
        }
        return arquivo;
    }

    // Carries one invoice from the draw to the saved purchase. It is issued between 8:00 and 11:00
    // and read between 9:00 and 16:00, always at least an hour later: i = 0 gives 8:00 and 9:00, i
    // = 5 gives 9:00 and 14:00. An early return abandons this invoice alone.
    void importar(int i)
    {
        const int fornecedor = sorteiaEntre(m_sorteio, 0, int(fornecedoresMes().size()) - 1);
        NotaFornecedorMes nota;
        const QString arquivo = notaDoFornecedor(i + 1, fornecedor, itensSorteados(fornecedor), 8 + i % 4, nota);
        if (arquivo.isEmpty())
            return;
        const QString etapa = QStringLiteral("Importação da NF-e %1").arg(nota.chave);
        plataforma::fixarRelogio(momento(9 + i % 8));
        const std::optional<ImportacaoNFe> importacao = lerNota(arquivo, etapa);
        if (!importacao)
            return;
        // The optional is const, so the steps below work on a copy they can change. Supplier,
        // matched items and new products all accumulate in it.
        ImportacaoNFe imp = *importacao;
        // The empty answer list means no question is expected here, so a box that needs one is
        // reported as a failure.
        if (!m_balcao.responde(etapa, {}, [&] { return imp.Preenche_Fornecedor(); }))
            return;
        const int total = int(imp.itens().size());
        const int semProduto = m_balcao.responde(etapa, {}, [&] { return imp.Concilia_Itens_Automaticamente(); });
        // Counts the items matched without help: four items with one left over add 3. The leftover
        // is counted among the registered products instead.
        m_resultado.itensConciliados += total - semProduto;
        if (semProduto > 0 && !cadastrarProdutos(imp, etapa))
            return;
        CompraImportada compra;
        // Caught here so that one bad invoice becomes a line in the failure list and the remaining
        // imports still run.
        try {
            compra = Monta_Compra_Importada(imp, m_pedido.filial);
        } catch (const std::exception& falha) {
            m_resultado.falhas << etapa + QStringLiteral(": ") + QString::fromUtf8(falha.what());
            return;
        }
        DocumentoCompra documento;
        documento.importadoXML = true;
        documento.cabecalho = compra.cabecalho;
        // The record type must be set before gravar, which reads it to decide how many answers to
        // queue.
        documento.cabecalho.tipoRegistro = kTipoCompra;
        documento.cabecalho.tipoDoc = QStringLiteral("NF");
        documento.cabecalho.tipoPgto = QStringLiteral("P");
        documento.itens = compra.itens;
        documento.duplicatas = compra.duplicatas;
        // Warnings go to the failure list, but the purchase is still saved.
        for (const QString& aviso : compra.avisos)
            m_resultado.falhas << etapa + QStringLiteral(": ") + aviso;
        const qint64 chave = gravar(documento, {}, etapa);
        if (chave == 0)
            return;
        // Counted after the save, so the file list holds only invoices that became purchases.
        ++m_resultado.importadas;
        m_resultado.arquivosXml << arquivo;
        registrarCompra(chave, nota, documento, imp.codigoFornecedor(), false);
    }

    // Reads the invoice back from disk, so the import goes through the program's file reading and
    // parsing and not through the XML still in memory. An invoice already imported adds no line of
    // its own; a box shown by that check is listed by responde.
    std::optional<ImportacaoNFe> lerNota(const QString& arquivo, const QString& etapa)
    {
        QString erro;
        const std::optional<QByteArray> bytes = Le_Arquivo_XML_Fornecedor(arquivo, erro);
        if (!bytes) {
            m_resultado.falhas << etapa + QStringLiteral(": ") + erro;
            return std::nullopt;
        }
        LeituraNFeFornecedor leitura = Le_NFe_Fornecedor(*bytes);
        if (!leitura.nfe) {
            m_resultado.falhas << etapa + QStringLiteral(": nota recusada: ") + leitura.erro;
            return std::nullopt;
        }
        // Copied out because the parsed invoice is moved into the returned object below.
        const QString chave = leitura.nfe->chave;
        if (!m_balcao.responde(etapa, {}, [&] { return !Recusa_Se_Ja_Importada(chave); }))
            return std::nullopt;
        return ImportacaoNFe(std::move(*leitura.nfe));
    }

    // The unmatched items registered as the buyer completes them on the registration screen: the unit of the
    // invoice, the first tax situation, the sale CFOPs of the shop, a price with 60 % over cost.
    bool cadastrarProdutos(ImportacaoNFe& imp, const QString& etapa)
    {
        const bool simples = Regime_Simples_Nacional();
        QList<LinhaCadastroProduto> linhas = Monta_Linhas_Cadastro(imp.itensNFe(), simples);
        // Completing the lines comes before validation because it also counts the NCMs the
        // register lacks, and that count sets how many answers are queued. One too many is
        // reported as a question not asked, and one too few leaves a box without its answer.
        const int ncmsNovos = Completa_Linhas_Cadastro(linhas, simples);
        // Each NCM the register lacks is offered for registration once; the buyer accepts.
        const QList<int> registrarNcm(ncmsNovos, RespSim);
        const ValidacaoCadastro validacao
            = m_balcao.responde(etapa, registrarNcm, [&] { return Valida_Itens(linhas, simples); });
        if (!validacao.aprovada()) {
            m_resultado.falhas << etapa + QStringLiteral(": cadastro dos itens recusado: ") + validacao.resumo;
            return false;
        }
        // A single yes to all is queued for the whole list, however many lines it has.
        const ResultadoCadastro cadastro
            = m_balcao.responde(etapa, { RespSimTodos }, [&] { return Cadastra_Todos(linhas, simples, &imp); });
        m_resultado.produtosCadastrados += cadastro.cadastrados;
        // Success is judged by the import itself and not by the number registered: one item still
        // without a product stops the purchase. The products already registered remain counted.
        if (!imp.Todos_Itens_Conciliados()) {
            m_resultado.falhas << etapa + QStringLiteral(": itens sem produto após o cadastro: ")
                    + imp.Itens_Nao_Conciliados();
            return false;
        }
        return true;
    }

    // Saves both orders and purchases and returns the key, or 0 on failure, which callers test
    // before counting anything. The date and branches are set here on the caller's document,
    // overwriting what it held.
    qint64 gravar(DocumentoCompra& documento, const SituacaoGravacao& situacao, const QString& etapa)
    {
        documento.cabecalho.data = m_pedido.dia;
        documento.cabecalho.filial = m_pedido.filial;
        documento.cabecalho.filialEstoque = Filial_Estoque_Compra(m_pedido.filial, m_pedido.filial, false);
        // Confirmed; a purchase then asks whether the register takes its prices and average cost: it does.
        const bool compra = documento.cabecalho.tipoRegistro == kTipoCompra;
        // A purchase asks two questions and an order one. Queuing two answers for an order would
        // leave one over and be reported.
        const ResultadoGravacao r = compra
            ? m_balcao.responde(etapa, { RespSim, RespSim }, [&] { return Grava_Compra(documento, situacao); })
            : m_balcao.responde(etapa, { RespSim }, [&] { return Grava_Compra(documento, situacao); });
        if (!r.gravado) {
            // The save result is not asked for a reason; the text comes from the boxes shown in
            // the step just run, so another responde call in between would lose it.
            m_resultado.falhas << etapa + QStringLiteral(": a compra não foi gravada: ") + m_balcao.mostradas();
            return 0;
        }
        return r.chave;
    }

    // Records what was invoiced beside what reached the payables, so that the two can be compared
    // later. The total comes from the supplier's note, while the installment count and sum are
    // read back from the database.
    void registrarCompra(qint64 chave, const NotaFornecedorMes& nota, const DocumentoCompra& documento,
        const QString& fornecedor, bool deOrdem)
    {
        CompraFeita feita;
        feita.chaveCompra = chave;
        feita.chaveNFe = nota.chave;
        feita.numeroNota = documento.cabecalho.numeroDoc;
        feita.codigoFornecedor = fornecedor;
        feita.total = nota.total;
        feita.deOrdem = deOrdem;
        // A purchase without payables still returns a row, with a count of 0 and a sum of 0 rather
        // than null.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(VALOR), 0) FROM DUP_PAG WHERE NUMERO_COMPRA = ?"), { chave });
        if (q.next()) {
            feita.parcelas = q.value(0).toInt();
            feita.totalDuplicatas = Decimal::fromString(q.value(1).toString());
        }
        // Quantities add up per product over the run: 5 in one purchase and 7 in another leave 12.
        // The code is trimmed so that padding does not split a product into two entries.
        for (const ItemCompra& item : documento.itens)
            m_resultado.entradasPorProduto[item.codigo.trimmed()] += item.qtde;
        m_resultado.totalCompras += nota.total;
        m_resultado.compras << feita;
    }

    // An order to a supplier of products the shop registered from earlier invoices; the goods arrive with the
    // supplier's NF-e and the order becomes that purchase.
    void ordemConvertida(int i)
    {
        const QString etapa = QStringLiteral("Ordem de compra %1 do dia").arg(i + 1);
        QList<std::pair<QString, ItemNotaFornecedor>> pedidos;
        // Fills pedidos as well as choosing the supplier. The same list feeds the order and the
        // invoice, so the goods delivered match the goods ordered in item, quantity and price.
        const int fornecedor = fornecedorComLinhas(pedidos);
        if (fornecedor < 0) {
            m_resultado.falhas << etapa
                    + QStringLiteral(": a loja ainda não tem produtos dos fornecedores para pedir.");
            return;
        }
        // The punctuation is stripped from the registered CNPJ so it can be compared as digits:
        // "12.345.678/0001-95" becomes "12345678000195". Ordering by code makes the choice stable
        // if a supplier is registered twice.
        const QString codigoFornecedor = Consulta_Valor_SQL(
            QStringLiteral("SELECT FIRST 1 CODIGO FROM FORNECE WHERE REPLACE(REPLACE(REPLACE(CGC_CPF, '.', ''), '/', "
                           "''), '-', '') = ? ORDER BY CODIGO"),
            { fornecedoresMes().at(fornecedor).cnpj })
                                             .toString();
        if (codigoFornecedor.isEmpty()) {
            m_resultado.falhas << etapa + QStringLiteral(": fornecedor ainda não cadastrado.");
            return;
        }
        // The clock moves with the story: the order is saved at 14:00, the invoice issued at 16:00
        // and the conversion done at 17:00.
        plataforma::fixarRelogio(momento(14));
        const qint64 chave = gravarOrdem(fornecedor, codigoFornecedor, pedidos, etapa);
        if (chave == 0)
            return;
        // Counted as soon as the order is saved, so a later failure shows as a gap between orders
        // created and orders converted.
        ++m_resultado.ordensCriadas;

        QList<ItemNotaFornecedor> itensNota;
        for (const auto& pedido : pedidos)
            itensNota << pedido.second;
        // Continues after the imports, which use 1 up to importacoes. With five imports the first
        // order's invoice takes sequence 6, so the numbers do not collide.
        const int sequencia = m_pedido.importacoes + 1 + i;
        NotaFornecedorMes nota;
        if (notaDoFornecedor(sequencia, fornecedor, itensNota, 16, nota).isEmpty())
            return;
        plataforma::fixarRelogio(momento(17));
        converterOrdem(chave, numeroNota(sequencia), nota, codigoFornecedor, etapa);
    }

    // To a supplier whose lines the shop already carries, the first of them in a drawn order; -1 when none.
    int fornecedorComLinhas(QList<std::pair<QString, ItemNotaFornecedor>>& pedidos)
    {
        QList<int> candidatos(fornecedoresMes().size());
        std::iota(candidatos.begin(), candidatos.end(), 0);
        std::shuffle(candidatos.begin(), candidatos.end(), m_sorteio);
        for (const int candidato : candidatos) {
            // Each try replaces the list, so it ends up holding the chosen supplier's items, or
            // nothing when -1 is returned. A supplier without products still draws from the
            // generator inside itensDaOrdem.
            pedidos = itensDaOrdem(candidato);
            if (!pedidos.isEmpty())
                return candidato;
        }
        return -1;
    }

    // Builds the order from the drawn items without payables, which are added at conversion. Ten
    // units at 4.35 make a line of 43.50, and the order total is the sum of its lines.
    qint64 gravarOrdem(int fornecedor, const QString& codigoFornecedor,
        const QList<std::pair<QString, ItemNotaFornecedor>>& pedidos, const QString& etapa)
    {
        DocumentoCompra ordem;
        CabecalhoCompra& c = ordem.cabecalho;
        c.tipoRegistro = kTipoOrdemCompra;
        c.tipoDoc = QStringLiteral("PED");
        c.tipoPgto = QStringLiteral("F");
        c.codigoFornecedor = codigoFornecedor;
        c.nomeFornecedor = fornecedoresMes().at(fornecedor).nome;
        for (const auto& [codigo, item] : pedidos) {
            ItemCompra linha;
            linha.codigo = codigo;
            linha.nome = item.nome;
            linha.ncm = item.ncm;
            linha.unidade = item.unidade;
            linha.qtde = item.quantidade;
            linha.valorUnitario = item.unitario;
            linha.valorTotal = item.quantidade * item.unitario;
            linha.custoUnitario = item.unitario;
            // The same 60 % over cost that Completa_Linhas_Cadastro applies: a cost of 14.90 gives
            // 23.84.
            linha.precoVenda[0]
                = (item.unitario * Decimal::fromString(u"1.6")).arredondado(2, Arredondamento::MeioParaCima);
            linha.cfop = QStringLiteral("1,102");
            linha.situacaoTrib = QStringLiteral("000");
            ordem.itens << linha;
            c.totais.produtos += linha.valorTotal;
        }
        c.totais.totalNF = c.totais.produtos;
        // The default situation goes with a new record; converterOrdem passes the edit state and
        // the existing key instead.
        return gravar(ordem, {}, etapa);
    }

    // The order loaded and saved as the purchase of the supplier's invoice: its number, key and payables.
    void converterOrdem(
        qint64 chave, int numero, const NotaFornecedorMes& nota, const QString& codigoFornecedor, const QString& etapa)
    {
        // Starts from the order as stored, not from the document built earlier, so the conversion
        // also tests that the order can be loaded.
        std::optional<DocumentoCompra> carregada = Carrega_Compra(chave);
        if (!carregada) {
            m_resultado.falhas << etapa + QStringLiteral(": a ordem gravada não foi encontrada.");
            return;
        }
        DocumentoCompra compra = *carregada;
        CabecalhoCompra& h = compra.cabecalho;
        h.tipoRegistro = kTipoCompra;
        h.tipoDoc = QStringLiteral("NF");
        h.tipoPgto = QStringLiteral("P");
        // The number and the other header fields are set before the installments, because the
        // functions below take the header as input.
        h.numeroDoc = QString::number(numero);
        h.serieDoc = QStringLiteral("1");
        h.modeloNF = QStringLiteral("55");
        h.chaveNFe = nota.chave;
        h.totais.totalNF = nota.total;
        // Installments are numbered from 1 in the document number, while Padroes_Duplicata
        // receives the index from 0. Amounts and due dates are the invoice's own.
        for (int p = 0; p < nota.parcelas.size(); ++p) {
            DuplicataCompra d;
            d.numeroDoc = Numero_Duplicata(h.numeroDoc, p + 1);
            d.valor = nota.parcelas.at(p).valor;
            d.vencimento = nota.parcelas.at(p).vencimento;
            Prepara_Duplicata_Fechamento(d, h);
            Padroes_Duplicata(d, p, h);
            compra.duplicatas << d;
        }
        // The edit state and the order's key make this a save over the existing record, turning
        // the order into the purchase.
        const qint64 convertida = gravar(compra, { EstadoTela::Edicao, chave }, etapa);
        if (convertida == 0)
            return;
        ++m_resultado.ordensConvertidas;
        registrarCompra(convertida, nota, compra, codigoFornecedor, true);
    }

    // One to three products the shop registered from the supplier's earlier notes (their learned supplier codes).
    QList<std::pair<QString, ItemNotaFornecedor>> itensDaOrdem(int fornecedor)
    {
        // Looks up each of the supplier's lines by its barcode. A line without a product code has
        // not been registered yet and cannot be ordered.
        QList<std::pair<QString, ItemNotaFornecedor>> disponiveis;
        for (int k = 0; k < linhasProprias().size(); ++k) {
            const QString codigo = Localiza_Produto_Por_Codigo_Barras(gtinLinhaPropria(fornecedor, k)).codigo;
            if (codigo.isEmpty())
                continue;
            disponiveis.append({ codigo, itemLinhaPropria(fornecedor, k) });
        }
        std::shuffle(disponiveis.begin(), disponiveis.end(), m_sorteio);
        // Limited to what is available: a draw of 3 with two products gives 2. With none it gives
        // 0, and the empty list tells the caller to try another supplier.
        const int quantos = std::min(int(disponiveis.size()), sorteiaEntre(m_sorteio, 1, 3));
        QList<std::pair<QString, ItemNotaFornecedor>> escolhidos = disponiveis.mid(0, quantos);
        // Bound by reference so the drawn quantity, 6 to 36, is stored in the list itself.
        for (auto& [codigo, item] : escolhidos)
            item.quantidade = Decimal(sorteiaEntre(m_sorteio, 6, 36));
        return escolhidos;
    }

    const PedidoCompras& m_pedido;
    std::mt19937& m_sorteio;
    // The result must stay declared before the clerk: members are built in this order, and the
    // clerk keeps a reference to the result's failure list and may write to it in its constructor.
    ResultadoCompras m_resultado;
    BalcaoMes m_balcao;
    QString m_pasta;
    QList<ProdutoDaLoja> m_produtosLoja;
};

} // namespace

// Fills the blanks a buyer would complete and returns how many different NCMs are missing from the
// register. Unit, tax situation and CFOPs are kept when present, but the code is always cleared
// and the sale price always recalculated from the cost. Two lines with the same missing NCM count
// once, matching the single question asked for it.
int Completa_Linhas_Cadastro(QList<LinhaCadastroProduto>& linhas, bool simples)
{
    std::set<QString> ncmsNovos;
    for (LinhaCadastroProduto& l : linhas) {
        l.codigo.clear(); // the shop's own codes, from its generator
        if (l.unidade.trimmed().isEmpty())
            l.unidade = QStringLiteral("UN");
        if (l.cst.trimmed().isEmpty())
            l.cst = Lista_CST_CSOSN(simples).first();
        if (l.cfopInterno.trimmed().isEmpty())
            l.cfopInterno = QStringLiteral("5,102");
        if (l.cfopExterno.trimmed().isEmpty())
            l.cfopExterno = QStringLiteral("6,102");
        l.precoVenda = Preco_Com_Lucro(l.precoCusto, QStringLiteral("60"));
        if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM NCM WHERE COD_NCM = ?"), { l.ncm.trimmed() })
                .toInt()
            == 0)
            ncmsNovos.insert(l.ncm.trimmed());
    }
    return int(ncmsNovos.size());
}

// The generator is passed by reference, so the caller's next draws continue from where this run
// stopped.
ResultadoCompras Executa_Estrada_Compras(const PedidoCompras& pedido, std::mt19937& sorteio)
{
    return EstradaCompras(pedido, sorteio).executar();
}

} // namespace pellurix::mes
