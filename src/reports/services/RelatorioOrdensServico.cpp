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

constexpr int kCasasRateioOS = 10;
constexpr qint64 kServicoGenerico = 2;

struct ProdutoOS {
    int ordemItem = 0;
    QString codigo, nome;
    Decimal qtde, valorTotal, valorComDesconto;
    bool cadastrado = false;
    std::optional<qint64> subGrupo;
};

struct ServicoOS {
    int ordemItem = 0;
    QString tipoItem;
    std::optional<qint64> codigoServico, grupo, tecnico;
    QString descricao, nomeTecnico;
    bool servicoCadastrado = false, tecnicoCadastrado = false;
    Decimal qtde, unitario;
    Decimal valor() const { return qtde * unitario; }
};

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
    const QList<ConsultaRelatorio> consultas = Consultas_OS(f, construtor);
    QSqlQuery q = Executa_Select(consultas.at(0).sql, consultas.at(0).valores);
    QList<DocumentoOS> documentos;
    QHash<qint64, qsizetype> indice;
    const int nColunas = int(colunasDocumentoOS().size());
    while (q.next()) {
        DocumentoOS d;
        d.campos.reserve(nColunas);
        for (int i = 0; i < nColunas; ++i)
            d.campos << q.value(i);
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
        indice.insert(d.chave, documentos.size());
        documentos << std::move(d);
    }
    if (documentos.isEmpty())
        return documentos;

    QSqlQuery itens = Executa_Select(consultas.at(1).sql, consultas.at(1).valores);
    while (itens.next()) {
        const auto it = indice.constFind(itens.value(0).toLongLong());
        if (it == indice.cend())
            continue;
        ProdutoOS p;
        p.ordemItem = itens.value(1).toInt();
        p.codigo = itens.value(2).toString().trimmed();
        p.nome = itens.value(3).toString();
        p.qtde = decimalDoValor(itens.value(4));
        p.valorTotal = decimalDoValor(itens.value(5));
        p.valorComDesconto = decimalDoValor(itens.value(6));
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
    return !faixa || (codigo && faixa->contem(*codigo));
}

// The products of the document: every line of the sub-group range, counted only when the document's seller lies
// in the technician range (or both technician ends are the same code).
Decimal totalPecas(const DocumentoOS& d, const FiltroOS& f, bool comDesconto)
{
    if (f.tecnicos.inicial != f.tecnicos.final && !vendedorNaFaixa(d, f.tecnicos))
        return {};
    Decimal total;
    for (const ProdutoOS& p : d.produtos)
        if (p.cadastrado && naFaixaOpcional(f.subGruposProduto, p.subGrupo))
            total += comDesconto ? p.valorComDesconto : p.valorTotal;
    return total;
}

bool passaTecnico(const DocumentoOS& d, const FiltroOS& f)
{
    if (f.tecnicos.vazia())
        return false;
    if (vendedorNaFaixa(d, f.tecnicos) || Tecnicos_Contem_Faixa(d.tecnicos, f.tecnicos))
        return true;
    return std::any_of(d.servicos.cbegin(), d.servicos.cend(),
        [&](const ServicoOS& s) { return s.tecnico && f.tecnicos.contem(*s.tecnico); });
}

// The summary query's own technician condition: a document without service lines, or with one whose technician
// is in the range or missing.
bool passaTecnicoDasLinhas(const DocumentoOS& d, const FiltroOS& f)
{
    return d.servicos.isEmpty() || std::any_of(d.servicos.cbegin(), d.servicos.cend(), [&](const ServicoOS& s) {
        return !s.tecnico || f.tecnicos.contem(*s.tecnico);
    });
}

QString nomeDoCliente(const DocumentoOS& d, bool letraIndiferente)
{
    const QString nome = d.nomeCliente.trimmed();
    const bool consumidor
        = (d.cliente && *d.cliente == 1) || (letraIndiferente ? nome.toUpper() : nome) == QLatin1String("CONSUMIDOR");
    return consumidor && !d.clienteDigitado.trimmed().isEmpty() ? d.clienteDigitado : d.nomeCliente;
}

QString nomeTecnicoDoDocumento(const DocumentoOS& d)
{
    for (const ServicoOS& s : d.servicos)
        if (s.tecnico)
            return s.nomeTecnico;
    return {};
}

// Sets the rounded values of a document's lines so that they add up to their exact sum rounded to the cent.
void fechaCentavos(QList<Decimal>& valores)
{
    if (valores.isEmpty())
        return;
    Decimal exato, arredondados;
    for (Decimal& v : valores) {
        exato += v;
        v = arredonda(v);
        arredondados += v;
    }
    valores.last() += arredonda(exato) - arredondados;
}

} // namespace

QList<ConsultaRelatorio> Consultas_OS(const FiltroOS& f, ConstrutorOS construtor)
{
    const ClausulaSql cond = Condicoes_Documentos_OS(f, construtor, partesDoConstrutor(construtor));
    const QString ordemData = construtor == ConstrutorOS::Resumo
        ? Coluna_Data_OS(f, construtor)
        : (f.filtroData == 1 ? QStringLiteral("DATA_QUITACAO") : QStringLiteral("DATA_EMISSAO"));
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
    const QString texto = Le_Config(QStringLiteral("NUM"), QStringLiteral("OS-Ratear_Descontos")).trimmed();
    bool ok = false;
    const int modo = texto.toInt(&ok);
    return ok && modo >= 0 && modo <= 2 ? modo : 0;
}

LinhasRelatorio Resumo_OS(const FiltroOS& f, int modo)
{
    LinhasRelatorio linhas;
    linhas.colunas = colunasDocumentoOS();
    linhas.colunas << QStringLiteral("NOME") << QStringLiteral("TOTAL_PRODUTOS") << QStringLiteral("TOTAL_SERVICOS")
                   << QStringLiteral("TOTAL");
    if (f.tecnicos.vazia())
        return linhas;
    const QList<DocumentoOS> documentos = leDocumentosOS(f, ConstrutorOS::Resumo);
    linhas.valores.reserve(documentos.size() * linhas.colunas.size());
    for (const DocumentoOS& d : documentos) {
        if (!passaTecnicoDasLinhas(d, f) || !passaTecnico(d, f))
            continue;
        Decimal generico, servicos;
        for (const ServicoOS& s : d.servicos) {
            if (s.tipoItem != QLatin1String("S") || !s.servicoCadastrado || !s.tecnico || !f.tecnicos.contem(*s.tecnico)
                || !naFaixaOpcional(f.gruposServico, s.grupo))
                continue;
            (s.codigoServico == kServicoGenerico ? generico : servicos) += s.valor();
        }
        const Decimal p0 = totalPecas(d, f, false);
        const Decimal p1 = totalPecas(d, f, true);
        const Decimal base = servicos + p0;
        Decimal totalServicos, totalProdutos;
        QString nome = d.nomeCliente;
        if (!base.isZero()) {
            const Decimal descontoServicos
                = divide(servicos * d.descontoValor, base) + divide(servicos * d.descontoPercent, Decimal(100));
            if (modo == 0) {
                totalServicos = servicos - descontoServicos;
                totalProdutos = p1 + generico;
            } else if (modo == 1) {
                totalServicos = servicos;
                totalProdutos = p1 + generico - descontoServicos;
            } else {
                totalServicos = servicos - (descontoServicos + (p0 - (p1 + generico)));
                totalProdutos = p0;
            }
            nome = nomeDoCliente(d, true);
        }
        totalServicos = arredonda(totalServicos);
        totalProdutos = arredonda(totalProdutos);
        linhas.valores += d.campos;
        linhas.valores << nome << QVariant::fromValue(totalProdutos) << QVariant::fromValue(totalServicos)
                       << QVariant::fromValue(totalServicos + totalProdutos);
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
    // A product or service line of the document; its values go straight into the rows once its value is set.
    struct LinhaOS {
        int ordem;
        QVariant tecnico;
        QString codigo, nome;
        Decimal valor, qtde;
        std::optional<Decimal> unitario; // the line's value over its quantity when not set
    };
    QList<DocumentoOS> documentos = leDocumentosOS(f, ConstrutorOS::Outros);
    std::stable_sort(documentos.begin(), documentos.end(),
        [](const DocumentoOS& a, const DocumentoOS& b) { return a.chave < b.chave; });
    // Room for every line at most, so that the rows are not moved as they grow.
    qsizetype linhasPossiveis = 0;
    for (const DocumentoOS& d : documentos)
        linhasPossiveis += d.produtos.size() + d.servicos.size();
    linhas.valores.reserve(linhasPossiveis * linhas.colunas.size());
    for (const DocumentoOS& d : documentos) {
        const QString nomeCliente = nomeDoCliente(d, false);
        const QString nomeVendedor = nomeTecnicoDoDocumento(d);
        const Decimal p0 = totalPecas(d, f, false);
        const Decimal p1 = totalPecas(d, f, true);
        Decimal todosServicos;
        for (const ServicoOS& s : d.servicos)
            if (s.tipoItem == QLatin1String("S"))
                todosServicos += s.valor();
        QList<LinhaOS> produtos, servicos;

        if (vendedorNaFaixa(d, f.tecnicos)) {
            const Decimal desconto = d.descontoValor + divide(d.descontoPercent * (p0 + todosServicos), Decimal(100));
            for (const ProdutoOS& p : d.produtos) {
                if (p.codigo.isEmpty() || !naFaixaOpcional(f.subGruposProduto, p.subGrupo))
                    continue;
                LinhaOS l { p.ordemItem, d.vendedor ? QVariant(*d.vendedor) : QVariant(), p.codigo, p.nome, {}, p.qtde,
                    std::nullopt };
                if (modo == 0)
                    l.valor = p.valorComDesconto;
                else if (modo == 2)
                    l.valor = p.valorTotal;
                else if (desconto.isZero())
                    l.valor = p.valorTotal;
                else
                    l.valor = p0.isZero() ? Decimal() : p.valorTotal - divide(p.valorTotal * desconto, p0);
                produtos << l;
            }
        }

        const bool clienteValido = d.clienteCadastrado;
        Decimal baseServicosListados;
        for (const ServicoOS& s : d.servicos) {
            if (s.tipoItem != QLatin1String("S") || s.ordemItem == 0 || !clienteValido || !s.servicoCadastrado
                || !s.tecnicoCadastrado || !f.tecnicos.contem(*s.tecnico) || !naFaixaOpcional(f.gruposServico, s.grupo))
                continue;
            // The technician of the document's first line of that service.
            QVariant tecnico;
            for (const ServicoOS& outro : d.servicos)
                if (outro.codigoServico == s.codigoServico) {
                    tecnico = outro.tecnico ? QVariant(*outro.tecnico) : QVariant();
                    break;
                }
            LinhaOS l { s.ordemItem, tecnico, s.codigoServico ? QString::number(*s.codigoServico) : QString(),
                s.descricao, s.valor(), s.qtde, s.unitario };
            baseServicosListados += l.valor;
            servicos << l;
        }
        if (!d.totalLiquido.isZero()) {
            const Decimal base = todosServicos + p0;
            const Decimal diferencaPecas = p0 - p1;
            for (LinhaOS& l : servicos) {
                const Decimal w = l.valor;
                const Decimal desconto
                    = divide(w * d.descontoValor, base) + divide(w * d.descontoPercent, Decimal(100));
                if (modo == 0)
                    l.valor = w - desconto;
                else if (modo == 2)
                    // The products' discount falls once on the order, shared among its service lines by value.
                    l.valor = w - (desconto + divide(w * diferencaPecas, baseServicosListados));
            }
        }

        for (QList<LinhaOS>* grupo : { &produtos, &servicos }) {
            QList<Decimal> valores;
            for (const LinhaOS& l : *grupo)
                valores << l.valor;
            fechaCentavos(valores);
            for (qsizetype i = 0; i < grupo->size(); ++i)
                (*grupo)[i].valor = valores.at(i);
        }
        QList<LinhaOS> todas = produtos + servicos;
        std::stable_sort(
            todas.begin(), todas.end(), [](const LinhaOS& a, const LinhaOS& b) { return a.ordem < b.ordem; });
        for (const LinhaOS& l : todas) {
            const Decimal unitario
                = l.unitario ? *l.unitario : (l.qtde.isZero() ? Decimal() : arredonda(divide(l.valor, l.qtde)));
            linhas.valores += d.campos;
            linhas.valores << nomeCliente << nomeVendedor << l.tecnico << l.ordem << l.codigo << l.nome
                           << QVariant::fromValue(l.qtde) << QVariant::fromValue(unitario)
                           << QVariant::fromValue(l.valor);
        }
    }
    return linhas;
}

QString Movimentacao_Servico_Generico(const FiltroOS& f)
{
    const QString descricao = MostraCampo_Txt(QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"),
        QString::number(kServicoGenerico), QStringLiteral("DESCRICAO"));
    const ClausulaSql cond = Condicoes_Documentos_OS(f, ConstrutorOS::Outros, { false, false });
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
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("Movimentação produto: \"") + descricao + QStringLiteral("\"   -   Qtde Vend.: ")
        + br.toString(qtde.toDouble(), 'f', 1) + QStringLiteral("   -   Total Liq. Vend.: ")
        + br.toString(arredonda(valor).toDouble(), 'f', 2);
}

QString Rodape_Rateio_OS(int modo)
{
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
    const ClausulaSql cond = Condicoes_Documentos_OS(f, ConstrutorOS::Outros, { false, false });
    QString sql = QStringLiteral("select sum(VI.LUCRO) from VEN_BASIC VB join VEN_ITENS VI on VI.CHAVE_TABELA = "
                                 "VB.CHAVE_TABELA join CLIENTES CL on CL.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
                                 "join PRODUTOS PR on PR.CODIGO = VI.CODIGO_PRODUTO where VB.VENDA = 'S'")
        + cond.sql + QStringLiteral(" and VB.CODIGO_VENDEDOR between ? and ?");
    QVariantList valores = cond.valores;
    valores << f.tecnicos.inicial << f.tecnicos.final;
    if (f.filiais) {
        sql += QStringLiteral(" and VB.FILIAL between ? and ?");
        valores << f.filiais->inicial << f.filiais->final;
    }
    if (f.subGruposProduto) {
        sql += QStringLiteral(" and PR.CODIGO_SUB_GRUPO between ? and ?");
        valores << f.subGruposProduto->inicial << f.subGruposProduto->final;
    }
    QSqlQuery q = Executa_Select(sql, valores);
    const Decimal lucro = q.next() ? decimalDoValor(q.value(0)) : Decimal();
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(arredonda(lucro).toDouble(), 'f', 2);
}

} // namespace pellurix::relatorios
