/*
 * Builds the rows of the service-order report, as one row per document or one per line, and two
 * separate texts with totals. For the rows, the documents are read with their lines, filtered by
 * technician, and given their discount shares over all their lines; only then are the lines
 * selected. A filter therefore decides which shares are shown, never how large they are. The
 * generic service text and the profit figure skip this path and let the database sum, with
 * conditions of their own.
 */
#include "reports/services/RelatorioOrdensServico.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::relatorios {
namespace {

// Decimal places kept in a quotient, so that rounding to the cent comes later, on a finer value.
constexpr int kCasasRateioOS = 10;
// Lines with this code come from the services table but are totalled with the products.
constexpr qint64 kServicoGenerico = 2;

struct ProdutoOS {
    int ordemItem = 0;
    QString codigo, nome;
    Decimal qtde, valorTotal, valorComDesconto;
    // False when the join found no such product. The line still bears its share of the discount,
    // but is not selected for the report.
    bool cadastrado = false;
    std::optional<qint64> subGrupo;
};

struct ServicoOS {
    int ordemItem = 0;
    QString tipoItem;
    // A null code stays empty here instead of turning into 0, which could fall inside a range.
    std::optional<qint64> codigoServico, grupo, tecnico;
    QString descricao, nomeTecnico;
    bool servicoCadastrado = false, tecnicoCadastrado = false;
    Decimal qtde, unitario;
    // Gross and unrounded; rateiaDocumento rounds it after taking off the discount.
    Decimal valor() const { return qtde * unitario; }
};

// One document with its lines. The values in campos go to the report rows untouched, while the
// typed fields serve the filters and the calculation.
struct DocumentoOS {
    qint64 chave = 0;
    QVariantList campos; // kColunasDocumentoOS, in order
    QString tipoDoc, nomeCliente, clienteDigitado, tecnicos;
    std::optional<qint64> vendedor, cliente;
    bool clienteCadastrado = false;
    Decimal descontoPercent, descontoValor, totalLiquido;
    QList<ProdutoOS> produtos;
    QList<ServicoOS> servicos; // every line of the document's services table
};

// The document columns both styles print, as the rows carry them.
const QStringList& colunasDocumentoOS()
{
    // The names must match the first 20 columns of the document statement in Consultas_OS, because
    // leDocumentosOS copies them by position.
    static const QStringList c { QStringLiteral("CHAVEPERS"), QStringLiteral("NR_PED_ORC_OS_INFORMADO"),
        QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("ANDA_OS"), QStringLiteral("LOCAL_OS"),
        QStringLiteral("DATA_EMISSAO"), QStringLiteral("HORA"), QStringLiteral("DATA_FECHAMENTO"),
        QStringLiteral("DATA_QUITACAO"), QStringLiteral("STATUS"), QStringLiteral("MAO_OBRA"),
        QStringLiteral("VR_TOTAL_LIQUIDO"), QStringLiteral("DESCONTO_PERCENT"), QStringLiteral("DESCONTO_VALOR"),
        QStringLiteral("OBSERV1"), QStringLiteral("OBSERV2"), QStringLiteral("CHAVE_TABELA"),
        QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("TIPO_DOC"), QStringLiteral("FILIAL") };
    return c;
}

std::optional<qint64> inteiroOpcional(const QVariant& v)
{
    // The test comes first because toLongLong would make a null 0, the same as a real code 0.
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

Decimal arredonda(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

Decimal divide(const Decimal& valor, const Decimal& divisor)
{
    // A zero divisor gives zero instead of a division error.
    return divisor.isZero() ? Decimal() : valor.dividido(divisor, kCasasRateioOS, Arredondamento::MeioParaCima);
}

PartesCondicao partesDoConstrutor(ConstrutorOS construtor)
{
    // Only the summary's statement takes the NFC-e / NF-e choice.
    return { true, construtor == ConstrutorOS::Resumo };
}

// The documents the conditions select, with their product and service lines, in the report's order.
QList<DocumentoOS> leDocumentosOS(const FiltroOS& f, ConstrutorOS construtor)
{
    // The statements are taken by position: documents, products, services.
    const QList<ConsultaRelatorio> consultas = Consultas_OS(f, construtor);
    QSqlQuery q = Executa_Select(consultas.at(0).sql, consultas.at(0).valores);
    QList<DocumentoOS> documentos;
    // Maps CHAVE_TABELA to a position in the list. A position stays good while the list grows,
    // where a pointer could be left dangling.
    QHash<qint64, qsizetype> indice;
    const int nColunas = int(colunasDocumentoOS().size());
    while (q.next()) {
        DocumentoOS d;
        d.campos.reserve(nColunas);
        for (int i = 0; i < nColunas; ++i)
            d.campos << q.value(i);
        // Columns 0 to 19 are already in campos; those from 20 on are read only into typed fields.
        d.chave = q.value(16).toLongLong();
        d.tipoDoc = q.value(18).toString().trimmed();
        d.cliente = inteiroOpcional(q.value(2));
        d.nomeCliente = q.value(20).toString();
        d.clienteCadastrado = !q.value(21).isNull();
        d.clienteDigitado = q.value(22).toString();
        d.tecnicos = q.value(23).toString();
        d.vendedor = inteiroOpcional(q.value(24));
        d.totalLiquido = decimalDoValor(q.value(11));
        d.descontoPercent = decimalDoValor(q.value(12));
        d.descontoValor = decimalDoValor(q.value(13));
        // The size before the append is the position the document is about to take, so this must
        // come first.
        indice.insert(d.chave, documentos.size());
        documentos << std::move(d);
    }
    // Without documents the two line statements need not run.
    if (documentos.isEmpty())
        return documentos;

    QSqlQuery itens = Executa_Select(consultas.at(1).sql, consultas.at(1).valores);
    while (itens.next()) {
        const auto it = indice.constFind(itens.value(0).toLongLong());
        // A line whose document the first statement did not return has nowhere to go.
        if (it == indice.cend())
            continue;
        ProdutoOS p;
        p.ordemItem = itens.value(1).toInt();
        p.codigo = itens.value(2).toString().trimmed();
        p.nome = itens.value(3).toString();
        p.qtde = decimalDoValor(itens.value(4));
        p.valorTotal = decimalDoValor(itens.value(5));
        p.valorComDesconto = decimalDoValor(itens.value(6));
        // Column 8 is the product's own code from the left join, null when no product matched. The
        // sub-group cannot serve for this test, as a registered product may have none.
        p.cadastrado = !itens.value(8).isNull();
        p.subGrupo = inteiroOpcional(itens.value(7));
        documentos[*it].produtos << std::move(p);
    }

    QSqlQuery servicos = Executa_Select(consultas.at(2).sql, consultas.at(2).valores);
    while (servicos.next()) {
        const auto it = indice.constFind(servicos.value(0).toLongLong());
        if (it == indice.cend())
            continue;
        ServicoOS s;
        s.ordemItem = servicos.value(1).toInt();
        s.tipoItem = servicos.value(2).toString().trimmed();
        s.codigoServico = inteiroOpcional(servicos.value(3));
        s.descricao = servicos.value(4).toString();
        s.qtde = decimalDoValor(servicos.value(5));
        s.unitario = decimalDoValor(servicos.value(6));
        s.tecnico = inteiroOpcional(servicos.value(7));
        // Columns 8 and 10 are the codes of the joined service and employee; null means not
        // registered.
        s.servicoCadastrado = !servicos.value(8).isNull();
        s.grupo = inteiroOpcional(servicos.value(9));
        s.tecnicoCadastrado = !servicos.value(10).isNull();
        s.nomeTecnico = servicos.value(11).toString();
        documentos[*it].servicos << std::move(s);
    }
    return documentos;
}

bool vendedorNaFaixa(const DocumentoOS& d, const FaixaCodigos& tecnicos)
{
    // A document without a seller lies outside any range.
    return d.vendedor && tecnicos.contem(*d.vendedor);
}

bool naFaixaOpcional(const std::optional<FaixaCodigos>& faixa, const std::optional<qint64>& codigo)
{
    // Without a range everything passes, even a missing code; with one, a missing code fails.
    return !faixa || (codigo && faixa->contem(*codigo));
}

// A product line counts when it is registered and of the sub-group range, and the document's seller lies in the
// technician range (or both technician ends are the same code). The summary and the detailed lines take the same
// lines, so that the one adds up to the other.
bool produtoSelecionado(const DocumentoOS& d, const ProdutoOS& p, const FiltroOS& f)
{
    // With equal ends the seller is not tested, since passaTecnico has already admitted the
    // document. For the range 5 to 5, a document of seller 9 with a service by technician 5 keeps
    // its products; for 5 to 6 it loses them.
    return p.cadastrado && naFaixaOpcional(f.subGruposProduto, p.subGrupo)
        && (f.tecnicos.inicial == f.tecnicos.final || vendedorNaFaixa(d, f.tecnicos));
}

// A service line counts when it is a service of the group range, registered, numbered, and its technician is
// registered and in the range.
bool servicoSelecionado(const ServicoOS& s, const FiltroOS& f)
{
    // A null ORDEM_ITEM was read as 0, so it counts as not numbered.
    return s.tipoItem == QLatin1String("S") && s.ordemItem != 0 && s.servicoCadastrado && s.tecnicoCadastrado
        && s.tecnico && f.tecnicos.contem(*s.tecnico) && naFaixaOpcional(f.gruposServico, s.grupo);
}

// A line of a document with its value once the document's discount is apportioned.
struct LinhaRateadaOS {
    // Exactly one of the two pointers is set. They point into the document's own lists, so the
    // document must outlive the line and its lists must not change meanwhile.
    int ordem = 0;
    const ProdutoOS* produto = nullptr; // else a service line
    const ServicoOS* servico = nullptr;
    bool comProdutos = false; // a product, or the generic service: counted with the products
    Decimal valor;
};

// Every product line and every service line of the document, each less its share of the document's discount: the
// gross lines less the net total, so that the lines add up to the net total to the cent. Mode 0 shares it among
// all the lines, 1 among the products (the generic service included), 2 among the services; a document without
// lines of the chosen kind shares it among all, as the discount was given on them. The cent left by the rounding
// goes to the last line that took a share.
QList<LinhaRateadaOS> rateiaDocumento(const DocumentoOS& d, int modo)
{
    // Example: products of 100.00 and 50.00, a service of 50.00 and a net total of 180.00 leave a
    // discount of 20.00. Mode 0 gives 90.00, 45.00 and 45.00. Mode 1 divides by 150.00 and gives
    // 86.67, 43.33 and an untouched 50.00. Mode 2 takes it all from the service, which becomes
    // 30.00.
    QList<LinhaRateadaOS> linhas;
    for (const ProdutoOS& p : d.produtos)
        linhas << LinhaRateadaOS { p.ordemItem, &p, nullptr, true, p.valorTotal };
    // Lines of another type stay out of the gross total too, and so do not affect the shares.
    for (const ServicoOS& s : d.servicos)
        if (s.tipoItem == QLatin1String("S"))
            linhas << LinhaRateadaOS { s.ordemItem, nullptr, &s, s.codigoServico == kServicoGenerico, s.valor() };
    // Products were added first and the sort is stable, so a product comes before a service of the
    // same number. The order also decides which line is last and takes the rounding difference.
    std::stable_sort(linhas.begin(), linhas.end(),
        [](const LinhaRateadaOS& a, const LinhaRateadaOS& b) { return a.ordem < b.ordem; });
    // Mode 2 takes the lines not counted with the products, so the generic service is left out of
    // it. Any mode other than 0 and 1 would act as 2.
    const auto doModo = [modo](const LinhaRateadaOS& l) { return modo == 0 || l.comProdutos == (modo == 1); };
    Decimal bruto, baseModo;
    for (const LinhaRateadaOS& l : linhas) {
        bruto += l.valor;
        if (doModo(l))
            baseModo += l.valor;
    }
    // With a gross total of zero there is no proportion to share by; the lines go back as they
    // are, neither rounded nor fitted to the net total.
    if (bruto.isZero())
        return linhas;
    // Decided by value and not by number of lines: products that are all worth zero also lead to
    // sharing among all.
    const bool todas = baseModo.isZero();
    const Decimal base = todas ? bruto : baseModo;
    const Decimal liquido = arredonda(d.totalLiquido);
    // Negative when the net total is above the gross; the shares then raise the lines.
    const Decimal desconto = bruto - liquido;
    Decimal soma;
    LinhaRateadaOS* ultima = nullptr;
    for (LinhaRateadaOS& l : linhas) {
        if (todas || doModo(l)) {
            l.valor -= divide(l.valor * desconto, base);
            ultima = &l;
        }
        // Lines outside the mode are rounded as well, so their fractions also end up in the
        // difference settled below.
        l.valor = arredonda(l.valor);
        soma += l.valor;
    }
    // Three lines of 10.00 with a net total of 20.00 become 6.67 each and add up to 20.01; the
    // last one then drops to 6.66.
    if (ultima)
        ultima->valor += liquido - soma;
    return linhas;
}

bool linhaSelecionada(const DocumentoOS& d, const LinhaRateadaOS& l, const FiltroOS& f)
{
    // Without a product the service pointer is set, so it can be dereferenced.
    return l.produto ? produtoSelecionado(d, *l.produto, f) : servicoSelecionado(*l.servico, f);
}

bool passaTecnico(const DocumentoOS& d, const FiltroOS& f)
{
    if (f.tecnicos.vazia())
        return false;
    // Any of three signs is enough: the seller, the technicians text, or a service line. The lines
    // are tested whatever their type, registered or not.
    if (vendedorNaFaixa(d, f.tecnicos) || Tecnicos_Contem_Faixa(d.tecnicos, f.tecnicos))
        return true;
    return std::any_of(d.servicos.cbegin(), d.servicos.cend(),
        [&](const ServicoOS& s) { return s.tecnico && f.tecnicos.contem(*s.tecnico); });
}

// The summary query's own technician condition: a document without service lines, or with one whose technician
// is in the range or missing.
bool passaTecnicoDasLinhas(const DocumentoOS& d, const FiltroOS& f)
{
    // Both row builders require this as well as passaTecnico. A document whose seller is in the
    // range is still dropped when all its service lines belong to technicians outside it.
    return d.servicos.isEmpty() || std::any_of(d.servicos.cbegin(), d.servicos.cend(), [&](const ServicoOS& s) {
        return !s.tecnico || f.tecnicos.contem(*s.tecnico);
    });
}

QString nomeDoCliente(const DocumentoOS& d, bool letraIndiferente)
{
    const QString nome = d.nomeCliente.trimmed();
    // Customer 1 or the name CONSUMIDOR stands for an unnamed buyer, so the name typed on the
    // document is shown if there is one. With letraIndiferente, "Consumidor" counts as well;
    // otherwise only capitals do. Blanks around the registered name are ignored in the comparison.
    const bool consumidor
        = (d.cliente && *d.cliente == 1) || (letraIndiferente ? nome.toUpper() : nome) == QLatin1String("CONSUMIDOR");
    return consumidor && !d.clienteDigitado.trimmed().isEmpty() ? d.clienteDigitado : d.nomeCliente;
}

QString nomeTecnicoDoDocumento(const DocumentoOS& d)
{
    // The first line with a technician code settles the name, even when that name is empty because
    // the code is not registered.
    for (const ServicoOS& s : d.servicos)
        if (s.tecnico)
            return s.nomeTecnico;
    return {};
}

} // namespace

QList<ConsultaRelatorio> Consultas_OS(const FiltroOS& f, ConstrutorOS construtor)
{
    // One clause and one list of values serve all three statements, so the lines are chosen by the
    // same conditions as their documents.
    const ClausulaSql cond = Condicoes_Documentos_OS(f, construtor, partesDoConstrutor(construtor));
    // This order shows in the summary; Detalhe_OS sorts its documents again by key.
    const QString ordemData = construtor == ConstrutorOS::Resumo
        ? Coluna_Data_OS(f, construtor)
        : (f.filtroData == 1 ? QStringLiteral("DATA_QUITACAO") : QStringLiteral("DATA_EMISSAO"));
    // leDocumentosOS reads these columns by number, so moving one means changing the reader too.
    // "where 1 = 1" is there because each added condition starts with " and ". The left joins keep
    // lines without a registered product, service or technician, which must still bear their part
    // of the discount.
    return {
        { QStringLiteral("select case VB.TIPO_DOC when 'PED' then 'P-' || VB.NR_PED_ORC_OS "
                         "when 'OS' then 'O-' || VB.NR_PED_ORC_OS end, VB.NR_PED_ORC_OS_INFORMADO, VB.CODIGO_CLIENTE, "
                         "VB.ANDA_OS, VB.LOCAL_OS, VB.DATA_EMISSAO, VB.HORA, VB.DATA_FECHAMENTO, VB.DATA_QUITACAO, "
                         "VB.STATUS, VB.MAO_OBRA, VB.VR_TOTAL_LIQUIDO, VB.DESCONTO_PERCENT, VB.DESCONTO_VALOR, "
                         "O.OBSERV1, O.OBSERV2, VB.CHAVE_TABELA, VB.NR_PED_ORC_OS, VB.TIPO_DOC, VB.FILIAL, "
                         "C.NOME, C.CODIGO_CLIENTE, O.CLIENTE, VB.TECNICOS, VB.CODIGO_VENDEDOR "
                         "from VEN_BASIC VB left join CLIENTES C on C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
                         "left join VEN_ORCA O on O.CHAVE_TABELA = VB.CHAVE_TABELA where 1 = 1")
                + cond.sql + QStringLiteral(" order by VB.") + ordemData
                + QStringLiteral(", VB.NR_PED_ORC_OS, VB.CHAVE_TABELA"),
            cond.valores },
        { QStringLiteral("select I.CHAVE_TABELA, I.ORDEM_ITEM, I.CODIGO_PRODUTO, P.NOME, I.QTDE, I.VALOR_TOTAL, "
                         "I.VALOR_TOTAL_COM_DESCONTO, P.CODIGO_SUB_GRUPO, P.CODIGO "
                         "from VEN_ITENS I join VEN_BASIC VB on VB.CHAVE_TABELA = I.CHAVE_TABELA "
                         "left join PRODUTOS P on P.CODIGO = I.CODIGO_PRODUTO where 1 = 1")
                + cond.sql + QStringLiteral(" order by I.CHAVE_TABELA, I.ORDEM_ITEM, I.ORDEM"),
            cond.valores },
        { QStringLiteral("select S.CHAVE_TABELA, S.ORDEM_ITEM, S.TIPO_ITEM, S.CODIGO_SERVICO, S.DESCRICAO, S.QTDE, "
                         "S.VALOR_UNITARIO, S.TECNICO, SE.CODIGO, SE.CODIGO_GRUPO, F.CODIGO, F.NOME "
                         "from VEN_SERV S join VEN_BASIC VB on VB.CHAVE_TABELA = S.CHAVE_TABELA "
                         "left join SERVICOS SE on SE.CODIGO = S.CODIGO_SERVICO "
                         "left join FUNCIONA F on F.CODIGO = S.TECNICO where 1 = 1")
                + cond.sql + QStringLiteral(" order by S.CHAVE_TABELA, S.ORDEM"),
            cond.valores },
    };
}

int Modo_Rateio_OS()
{
    // "1" gives 1, while an empty text, "x" or "3" gives 0, the sharing among all lines.
    const QString texto = Le_Config(QStringLiteral("NUM"), QStringLiteral("OS-Ratear_Descontos")).trimmed();
    bool ok = false;
    const int modo = texto.toInt(&ok);
    return ok && modo >= 0 && modo <= 2 ? modo : 0;
}

LinhasRelatorio Resumo_OS(const FiltroOS& f, int modo)
{
    LinhasRelatorio linhas;
    // The rows lie one after another in a flat list, so each must add exactly one value per
    // column: the 20 document fields and these four.
    linhas.colunas = colunasDocumentoOS();
    linhas.colunas << QStringLiteral("NOME") << QStringLiteral("TOTAL_PRODUTOS") << QStringLiteral("TOTAL_SERVICOS")
                   << QStringLiteral("TOTAL");
    // An empty technician range can match nothing, so the columns are returned without running a
    // statement.
    if (f.tecnicos.vazia())
        return linhas;
    const QList<DocumentoOS> documentos = leDocumentosOS(f, ConstrutorOS::Resumo);
    linhas.valores.reserve(documentos.size() * linhas.colunas.size());
    for (const DocumentoOS& d : documentos) {
        if (!passaTecnicoDasLinhas(d, f) || !passaTecnico(d, f))
            continue;
        // The generic service goes into totalProdutos.
        Decimal totalServicos, totalProdutos;
        bool algumaLinha = false;
        for (const LinhaRateadaOS& l : rateiaDocumento(d, modo)) {
            if (!linhaSelecionada(d, l, f))
                continue;
            (l.comProdutos ? totalProdutos : totalServicos) += l.valor;
            algumaLinha = true;
        }
        // A document that passed the technician checks gets its row even when none of its lines
        // was selected; its totals are then zero and its name is the registered one.
        linhas.valores += d.campos;
        linhas.valores << (algumaLinha ? nomeDoCliente(d, true) : d.nomeCliente) << QVariant::fromValue(totalProdutos)
                       << QVariant::fromValue(totalServicos) << QVariant::fromValue(totalServicos + totalProdutos);
    }
    return linhas;
}

LinhasRelatorio Detalhe_OS(const FiltroOS& f, int modo)
{
    LinhasRelatorio linhas;
    linhas.colunas = colunasDocumentoOS();
    linhas.colunas << QStringLiteral("NOME_CLIENTE") << QStringLiteral("NOME_VENDEDOR")
                   << QStringLiteral("VTECNICOVENDEDOR") << QStringLiteral("VORDEM_ITEM")
                   << QStringLiteral("VCODIGO_ITEM") << QStringLiteral("VNOME_ITEM") << QStringLiteral("VQTDE_ITEM")
                   << QStringLiteral("VR_ITEM_UNIT") << QStringLiteral("VVALOR_TOTAL_ITEM");
    if (f.tecnicos.vazia())
        return linhas;
    // The Outros mapping is used here, so status and date options 2 and 3 may select other
    // documents than in Resumo_OS.
    QList<DocumentoOS> documentos = leDocumentosOS(f, ConstrutorOS::Outros);
    std::stable_sort(documentos.begin(), documentos.end(),
        [](const DocumentoOS& a, const DocumentoOS& b) { return a.chave < b.chave; });
    // Room for every line at most, so that the rows are not moved as they grow.
    qsizetype linhasPossiveis = 0;
    for (const DocumentoOS& d : documentos)
        linhasPossiveis += d.produtos.size() + d.servicos.size();
    linhas.valores.reserve(linhasPossiveis * linhas.colunas.size());
    for (const DocumentoOS& d : documentos) {
        if (!passaTecnicoDasLinhas(d, f) || !passaTecnico(d, f))
            continue;
        const QString nomeCliente = nomeDoCliente(d, false);
        const QString nomeVendedor = nomeTecnicoDoDocumento(d);
        for (const LinhaRateadaOS& l : rateiaDocumento(d, modo)) {
            // Unlike in the summary, a document with no selected line leaves no trace here.
            if (!linhaSelecionada(d, l, f))
                continue;
            QVariant tecnico;
            QString codigo, nome;
            Decimal qtde, unitario;
            if (l.produto) {
                // For a product the technician column carries the document's seller.
                tecnico = d.vendedor ? QVariant(*d.vendedor) : QVariant();
                codigo = l.produto->codigo;
                nome = l.produto->nome;
                qtde = l.produto->qtde;
                // Worked back from the value after the discount: 10.00 for 3 units shows 3.33, so
                // quantity times price may miss the total by some cents. A zero quantity shows a
                // zero price.
                unitario = qtde.isZero() ? Decimal() : arredonda(divide(l.valor, qtde));
            } else {
                const ServicoOS& s = *l.servico;
                // The technician of the document's first line of that service.
                for (const ServicoOS& outro : d.servicos)
                    if (outro.codigoServico == s.codigoServico) {
                        // If service 7 was done first by technician 3 and then by 5, both rows
                        // show 3. The search reaches the line itself at the latest, so it always
                        // finds one.
                        tecnico = outro.tecnico ? QVariant(*outro.tecnico) : QVariant();
                        break;
                    }
                codigo = s.codigoServico ? QString::number(*s.codigoServico) : QString();
                nome = s.descricao;
                qtde = s.qtde;
                // The price stays as entered while the total carries the discount: 2 units at
                // 50.00 with 10.00 taken off show 50.00 and 90.00.
                unitario = s.unitario;
            }
            linhas.valores += d.campos;
            // These nine values must keep the order of the nine names added to the columns above.
            linhas.valores << nomeCliente << nomeVendedor << tecnico << l.ordem << codigo << nome
                           << QVariant::fromValue(qtde) << QVariant::fromValue(unitario)
                           << QVariant::fromValue(l.valor);
        }
    }
    return linhas;
}

QString Movimentacao_Servico_Generico(const FiltroOS& f)
{
    const QString descricao = MostraCampo_Txt(QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"),
        QString::number(kServicoGenerico), QStringLiteral("DESCRICAO"));
    // Both flags are off, and no technician or group range is added, so the sum covers every
    // branch and technician within the remaining conditions.
    const ClausulaSql cond = Condicoes_Documentos_OS(f, ConstrutorOS::Outros, { false, false });
    // The service code is the first placeholder in the text, so its value must come before those
    // of the conditions. The sum is gross: no discount is apportioned here.
    QSqlQuery q
        = Executa_Select(QStringLiteral("select sum(VS.QTDE), sum(VS.VALOR_UNITARIO * VS.QTDE) "
                                        "from VEN_SERV VS join VEN_BASIC VB on VB.CHAVE_TABELA = VS.CHAVE_TABELA "
                                        "where VS.CODIGO_SERVICO = ?")
                + cond.sql,
            QVariantList { kServicoGenerico } + cond.valores);
    Decimal qtde, valor;
    if (q.next()) {
        qtde = decimalDoValor(q.value(0));
        valor = decimalDoValor(q.value(1));
    }
    // Brazilian format: 1234.5 is written 1.234,5 with one decimal place.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("Movimentação produto: \"") + descricao + QStringLiteral("\"   -   Qtde Vend.: ")
        + br.toString(qtde.toDouble(), 'f', 1) + QStringLiteral("   -   Total Liq. Vend.: ")
        + br.toString(arredonda(valor).toDouble(), 'f', 2);
}

QString Rodape_Rateio_OS(int modo)
{
    // Takes the same mode numbers as rateiaDocumento; a mode outside 0 to 2 has no footer.
    switch (modo) {
    case 0:
        return QStringLiteral("Atenção ! Foi aplicado o desconto proporcional (rateado) nos ítens");
    case 1:
        return QStringLiteral("Atenção ! Foi aplicado o desconto (rateado) somente nos produtos");
    case 2:
        return QStringLiteral("Atenção ! Foi aplicado o desconto (rateado) somente nos serviços");
    default:
        return {};
    }
}

QString Lucro_Produtos_OS(const FiltroOS& f)
{
    // The branch is switched off here and added further down when a range is given. The inner
    // joins leave out items whose customer or product is not registered. The technician range is
    // compared with the seller only, not with the service lines.
    const ClausulaSql cond = Condicoes_Documentos_OS(f, ConstrutorOS::Outros, { false, false });
    QString sql = QStringLiteral("select sum(VI.LUCRO) from VEN_BASIC VB join VEN_ITENS VI on VI.CHAVE_TABELA = "
                                 "VB.CHAVE_TABELA join CLIENTES CL on CL.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
                                 "join PRODUTOS PR on PR.CODIGO = VI.CODIGO_PRODUTO where VB.VENDA = 'S'")
        + cond.sql + QStringLiteral(" and VB.CODIGO_VENDEDOR between ? and ?");
    // The values follow the order of the placeholders: conditions, seller, branch, sub-group. A
    // new condition must add its text and its values at the same point.
    QVariantList valores = cond.valores;
    valores << f.tecnicos.inicial << f.tecnicos.final;
    if (f.filiais) {
        sql += QStringLiteral(" and VB.FILIAL between ? and ?");
        valores << f.filiais->inicial << f.filiais->final;
    }
    // With a sub-group range, products without a sub-group drop out, as they do in
    // naFaixaOpcional.
    if (f.subGruposProduto) {
        sql += QStringLiteral(" and PR.CODIGO_SUB_GRUPO between ? and ?");
        valores << f.subGruposProduto->inicial << f.subGruposProduto->final;
    }
    QSqlQuery q = Executa_Select(sql, valores);
    const Decimal lucro = q.next() ? decimalDoValor(q.value(0)) : Decimal();
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(arredonda(lucro).toDouble(), 'f', 2);
}

} // namespace pellurix::relatorios
