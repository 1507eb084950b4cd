#include "reports/turnover/GiroDeVendas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kAntesDoTexto = QStringLiteral("            -");

// The pointers to members name fields of the filter without holding one; Texto_Filtro binds them
// to its own filter with f.*, so one branch prints all nine ranges.
struct FaixaDaLetra {
    // Fourteen characters in each row; another length would shift that line against the rest.
    const char* rotulo;
    const QString FiltroGiroDeVendas::*codigoIni;
    const QString FiltroGiroDeVendas::*nomeIni;
    const QString FiltroGiroDeVendas::*codigoFim;
    const QString FiltroGiroDeVendas::*nomeFim;
};

using F = FiltroGiroDeVendas;
// Indexed by the letter minus 'A', so the row order gives the letters their meaning: 'C' is index
// 2, the sellers. A row put in the middle would rename the ones after it, and the bound 'I' in
// Texto_Filtro must match the last row.
const FaixaDaLetra kFaixas[] = {
    { "Produtos ....:", &F::ProdutoIni, &F::NomeProdutoIni, &F::ProdutoFim, &F::NomeProdutoFim },
    { "Clientes ....:", &F::ClienteIni, &F::NomeClienteIni, &F::ClienteFim, &F::NomeClienteFim },
    { "Vendedores ..:", &F::VendedorIni, &F::NomeVendedorIni, &F::VendedorFim, &F::NomeVendedorFim },
    { "Gr.Clientes .:", &F::GrupoCliIni, &F::NomeGrupoCliIni, &F::GrupoCliFim, &F::NomeGrupoCliFim },
    { "Gr.Produtos .:", &F::GrupoIni, &F::NomeGrupoIni, &F::GrupoFim, &F::NomeGrupoFim },
    { "Sub-Gr.Prods :", &F::SubGrupoIni, &F::NomeSubGrupoIni, &F::SubGrupoFim, &F::NomeSubGrupoFim },
    { "Fornecedores :", &F::FornecedorIni, &F::NomeFornecedorIni, &F::FornecedorFim, &F::NomeFornecedorFim },
    { "Filiais .....:", &F::FilialIni, &F::NomeFilialIni, &F::FilialFim, &F::NomeFilialFim },
    { "Entregadores.:", &F::EntregadorIni, &F::NomeEntregadorIni, &F::EntregadorFim, &F::NomeEntregadorFim },
};

// Code right-aligned in 12, "-", name left-aligned in the rest of the half line.
QString pedaco(const QString& codigo, const QString& nome, int larguraNome)
{
    // Each part is cut before it is padded, so the piece has exactly 13 + larguraNome characters
    // whatever the input: code "123" becomes nine blanks, "123" and the dash.
    return codigo.trimmed().left(12).rightJustified(12, QLatin1Char(' ')) + QLatin1Char('-')
        + nome.trimmed().left(larguraNome).leftJustified(larguraNome, QLatin1Char(' '));
}

// Keeps the order of the list given. With nothing marked the result is empty, and the filter line
// ends at its dash.
QString listaMarcada(std::initializer_list<std::pair<bool, const char*>> itens)
{
    QStringList nomes;
    for (const auto& [marcado, nome] : itens)
        if (marcado)
            nomes << QString::fromUtf8(nome);
    return nomes.join(QStringLiteral(", "));
}

} // namespace

QString DadosGiroDeVendas::Texto_Filtro(QChar letra, int largura) const
{
    const auto& f = m_filtro;
    // Lower-case letters are accepted too. A character outside Latin-1 becomes 0, matches no
    // branch and leaves the line empty.
    const char l = letra.toUpper().toLatin1();
    // The room for one end of the range, after 14 places for the label, 5 for " até " and one
    // spare. At width 115 it is 47, which leaves 34 for the name, and the line takes 14 + 47 + 5 +
    // 47 = 113.
    const int metade = (largura - 20) / 2;
    QString linha;
    if (l >= 'A' && l <= 'I') {
        const FaixaDaLetra& faixa = kFaixas[l - 'A'];
        // Below a width of 46 the difference is negative, and left() with a negative length
        // returns the whole name instead of none.
        const int larguraNome = std::max(0, metade - 13);
        linha = QString::fromUtf8(faixa.rotulo) + pedaco(f.*faixa.codigoIni, f.*faixa.nomeIni, larguraNome)
            + QStringLiteral(u" até ") + pedaco(f.*faixa.codigoFim, f.*faixa.nomeFim, larguraNome);
    } else if (l == 'J') {
        linha = QStringLiteral("Tipo Doc. ...:") + kAntesDoTexto
            + listaMarcada({ { f.TipoDocVendas, "Vendas" }, { f.TipoDocNFSe, "NFS-e" }, { f.TipoDocNFCe, "NFC-e" },
                { f.TipoDocNFe, "NF-e" }, { f.TipoDocOrcamentos, "Orçamentos" } });
    } else if (l == 'K') {
        const QString status = f.StatusFechadas && f.StatusQuitadas
            ? QStringLiteral("Todas as Vendas (Fechadas e Quitadas)")
            : (f.StatusQuitadas ? QStringLiteral("Apenas Quitadas") : QStringLiteral("Apenas Fechadas"));
        linha = QStringLiteral(u"Quitação ....:") + kAntesDoTexto + status;
    } else if (l == 'L') {
        static const QStringList rotulos { QStringLiteral(u"Dt Criação ..:"), QStringLiteral(u"Dt Emissão ..:"),
            QStringLiteral("Dt Compet. ..:") };
        // One past the last label stands for a date type other than "0", "1" or "2"; the line then
        // stays empty.
        const int i = int(rotulos.size());
        const int tipo = f.NFSeTipoData == QLatin1String("0") ? 0
            : f.NFSeTipoData == QLatin1String("1")            ? 1
            : f.NFSeTipoData == QLatin1String("2")            ? 2
                                                              : i;
        if (tipo < i)
            linha = rotulos[tipo] + kAntesDoTexto + f.NFSeDataIni.trimmed() + QString(25, QLatin1Char(' '))
                + QStringLiteral(u" até ") + QString(12, QLatin1Char(' ')) + f.NFSeDataFim.trimmed();
    } else if (l == 'M') {
        // Trimming only decides whether a description was given; the text itself is quoted as
        // typed, outer blanks included.
        linha = QStringLiteral(u"Serv. Contém.:") + kAntesDoTexto
            + (f.NFSeDescServico.trimmed().isEmpty() ? QStringLiteral(u"Todos Serviços")
                                                     : QLatin1Char('"') + f.NFSeDescServico + QLatin1Char('"'));
    } else if (l == 'N') {
        linha = QStringLiteral("Status ......:") + kAntesDoTexto
            + listaMarcada({ { f.NFSeValidadas, "VALIDADAS" }, { f.NFSeCanceladas, "CANCELADAS" },
                { f.NFSePendentes, "PENDENTES" } });
    }
    return linha.left(largura);
}

// Quantity and value come from two runs of the same FROM and WHERE that differ only in the SUM, so
// both cover the same rows. The joins are inner: a document with no item line passing the filters
// adds nothing.
QString DadosGiroDeVendas::Texto_Produto_Generico() const
{
    const auto& f = m_filtro;
    const QString nome = MostraCampo_Txt(
        QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"), QStringLiteral("2"), QStringLiteral("DESCRICAO"));
    // Type 0 selects by issue date and any other by payment date, the same split
    // Texto_Periodo_Giro puts into words.
    const QString dataColuna = f.TipoData != 0 ? QStringLiteral("VB.DATA_QUITACAO") : QStringLiteral("VB.DATA_EMISSAO");
    ClausulasGiro c;
    c.status = DadosDoFiltro(f, m_tipo, {}, {}).status;
    // A service line counts once for every item line of its document that passes the filters, as the
    // movement line has always been computed.
    const auto comando = [&](const char* soma) {
        ComandoGiro s;
        // For example, a service line of quantity 3 in a document with two passing item lines adds
        // 6 to SUM(VS.QTDE).
        s << QStringLiteral("SELECT %1 FROM VEN_SERV VS, VEN_ITENS VI, CLIENTES C, GR_CLI GC, PRODUTOS P, GR_PROD GP,")
                 .arg(QLatin1String(soma))
          << "SUBG_PR SP, FORNECE F, FILIAIS FI, VEN_BASIC VB WHERE VS.CODIGO_SERVICO = 2"
          << "AND VS.CHAVE_TABELA = VB.CHAVE_TABELA AND VI.CHAVE_TABELA = VB.CHAVE_TABELA"
          << "AND VB.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND GC.CODIGO = C.CODIGO_GRUPO AND P.CODIGO = VI.CODIGO_PRODUTO"
          << "AND P.CODIGO_GRUPO = GP.CODIGO AND P.CODIGO_SUB_GRUPO = SP.CODIGO AND F.CODIGO = P.CODIGO_FORNECEDOR"
          << "AND FI.CODIGO = VB.FILIAL"
          << Condicao(QStringLiteral("AND (") + dataColuna + QStringLiteral(" BETWEEN ? AND ?)"),
                 { Valor_Data_SQL(f.DataIni), Valor_Data_SQL(f.DataFim) })
          << c.status << faixaGiro(QStringLiteral("P.CODIGO"), f.ProdutoIni, f.ProdutoFim, ChaveGiro::Texto)
          << faixaGiro(QStringLiteral("C.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro)
          << faixaOuListaGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim, true)
          << faixaGiro(QStringLiteral("C.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro)
          << faixaGiro(QStringLiteral("P.CODIGO_GRUPO"), f.GrupoIni, f.GrupoFim, ChaveGiro::Inteiro)
          << faixaGiro(QStringLiteral("P.CODIGO_SUB_GRUPO"), f.SubGrupoIni, f.SubGrupoFim, ChaveGiro::Inteiro)
          << faixaGiro(QStringLiteral("P.CODIGO_FORNECEDOR"), f.FornecedorIni, f.FornecedorFim, ChaveGiro::Inteiro)
          << faixaOuListaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, false)
          << DadosDoFiltro(f, m_tipo, {}, {}).turno;
        QSqlQuery q = Executa_Select(s.sql(), s.valores());
        // A SUM without GROUP BY yields one row even when nothing matches, so the zero here only
        // serves a result without a row.
        return q.next() ? decimalDoCampo(q, 0) : Decimal();
    };
    const Decimal quantidade = comando("SUM(VS.QTDE)");
    const Decimal valor = comando("SUM(VS.VALOR_UNITARIO * VS.QTDE)");
    return QStringLiteral(u"Movimentação produto: \"") + nome + QStringLiteral("\"   -   Qtde Vend.: ")
        + formatarComMascara(quantidade, QStringLiteral("0.0")) + QStringLiteral("   -   Total Liq. Vend.: ")
        + formatarComMascara(valor, QStringLiteral(",##0.00"));
}

} // namespace pellurix
