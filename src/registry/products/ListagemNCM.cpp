/*
 * Reads the products into rows, judges the NCM and barcode of each, and turns the rows into the
 * lines of a CSV or fixed-width text file. Lista_NCM_CodBarras makes the judgement once and leaves
 * it as marker texts in ncm and codBarra; Cor_Linha_Listagem and both line builders work from
 * these markers and do not check again. cabecalho and valores supply titles and cells in one
 * shared column order, so the two formats differ just in layout. The finished lines go to
 * Grava_Arquivo_Listagem, and Pede_Email_Listagem takes a path to show before it asks for an
 * address.
 */
#include "registry/products/ListagemNCM.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/documentos/Gtin.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kProdutoServico = QStringLiteral("000000001.98");

// Used for the two ICMS rates; IPI, cost, price and stock go through textoCurto instead.
QString dinheiro(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",0.00"));
}

// The titles stand in the same order as the cells of valores and the widths in
// Linhas_TXT_Listagem. A new column has to be added in all three places, and the rate positions 4
// and 5 there move if it comes before them.
QStringList cabecalho(bool csosn, int filial)
{
    return { QStringLiteral("Código"), QStringLiteral("Descrição Produto"), QStringLiteral("Código Barras"),
        QStringLiteral("NCM"), QStringLiteral("Aliq ICMS Interna"), QStringLiteral("% Reduc. B.C. ICMS"),
        csosn ? QStringLiteral("CSOSN") : QStringLiteral("CST"), QStringLiteral("ALIQ_IPI_INTERNA"),
        QStringLiteral("Pço Custo"), QStringLiteral("Pço Venda"),
        QStringLiteral("Estoq Filial_") + QString::number(filial), QStringLiteral("Filial") };
}

// The barcode and NCM cells take the judged texts, so a bad one shows its marker and not the
// stored value.
QStringList valores(const LinhaListagemNCM& l, bool csosn)
{
    return { l.codigo, l.nome, l.codBarra, l.ncm, dinheiro(l.aliqIcms), dinheiro(l.reducaoBc), csosn ? l.csosn : l.cst,
        textoCurto(l.aliqIpi), textoCurto(l.custo), textoCurto(l.venda), textoCurto(l.estoque),
        QString::number(l.filial) };
}

// The count line carries its own quotes and semicolon, so it looks the same in the CSV and in the
// TXT file.
QString linhaContagem(qsizetype n)
{
    return QStringLiteral("\"Número de Registros: ") + QString::number(n) + QStringLiteral("\";");
}

// Fixed width: cut or padded on the right with blanks.
QString largura(const QString& texto, int n)
{
    return texto.left(n).leftJustified(n, QLatin1Char(' '));
}

} // namespace

QList<LinhaListagemNCM> Lista_NCM_CodBarras(bool validos, bool desativados)
{
    const int filial = sessao().iCodigoFilial;
    // The stock column of the logged branch (one column per branch, 1 to 20), named from code.
    const QString estoque = QStringLiteral("pr.ESTOQUE_ATUAL_FILIAL%1").arg(std::clamp(filial, 1, 20));
    // The fields are read below by position, 0 to 14, so the order of the selected columns must
    // not change: the stock column is 12 and the tax row's branch 13. The conditions on pc and pt
    // in the where clause drop products with no matching price or tax row, despite the left joins.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select pr.codigo, pr.nome, pr.codigo_barra, pr.codigo_mercosul, "
                       "pt.ALIQ_ICMS_INTERNA, pt.PERCENT_REDUC_BC_ICMS, pt.CODIGO_TRIBUTO, "
                       "pr.csosn_para_dentro, pr.cst_para_dentro, pt.ALIQ_IPI_INTERNA, pr.pco_custo, "
                       "pc.preco_venda as pco_venda, ")
            + estoque
            + QStringLiteral(", pt.codigo_filial, pr.desativado from produtos pr left join pco_prod pc on (pr.codigo = "
                             "pc.codigo_produto) left join produtos_trib pt on (pr.codigo = pt.codigo_produto) where "
                             "(pc.grupo_de_preco = 1) and pt.codigo_filial = ?")
            + (desativados ? QString() : QStringLiteral(" and pr.desativado = 'N'"))
            + QStringLiteral(" order by pr.nome"),
        { filial });
    // The registered codes are loaded once, so each product is looked up in memory and not by a
    // query of its own. Both sides are trimmed so that padding blanks cannot cause a mismatch.
    QSet<QString> ncms;
    QSqlQuery n = Executa_Select(QStringLiteral("SELECT DISTINCT COD_NCM FROM NCM"));
    while (n.next())
        ncms.insert(textoDoCampo(n, 0).trimmed());
    QList<LinhaListagemNCM> linhas;
    while (q.next()) {
        LinhaListagemNCM l;
        l.codigo = textoDoCampo(q, 0);
        if (l.codigo == kProdutoServico)
            continue;
        l.nome = textoDoCampo(q, 1);
        l.codigoBarra = textoDoCampo(q, 2);
        l.codigoMercosul = textoDoCampo(q, 3);
        // An empty state means the NCM is good. A code made of blanks alone is not empty here, so
        // it goes on to the lookup.
        QString estadoNcm;
        if (l.codigoMercosul.isEmpty())
            estadoNcm = QStringLiteral("( BRANCO )");
        else if (!ncms.contains(l.codigoMercosul.trimmed()))
            estadoNcm = QStringLiteral("( NAO_CADASTRADO )");
        // The barcode is trimmed before both tests, so one made of blanks counts as missing.
        // Valida_GTIN also fills a message and a digit, which are not used here.
        QString estadoBarra;
        QString mensagem;
        QString digito;
        if (l.codigoBarra.trimmed().isEmpty())
            estadoBarra = QStringLiteral("( BRANCO )");
        else if (!Valida_GTIN(l.codigoBarra.trimmed(), mensagem, digito))
            estadoBarra = QStringLiteral("( INVALIDO )");
        // One bad value is enough to keep the row: a registered NCM with a blank barcode stays,
        // showing the NCM and "( BRANCO )".
        if (!validos && estadoNcm.isEmpty() && estadoBarra.isEmpty())
            continue;
        l.ncm = estadoNcm.isEmpty() ? l.codigoMercosul : estadoNcm;
        l.codBarra = estadoBarra.isEmpty() ? l.codigoBarra : estadoBarra;
        l.aliqIcms = decimalDoCampo(q, 4);
        l.reducaoBc = decimalDoCampo(q, 5);
        l.codigoTributo = textoDoCampo(q, 6);
        l.csosn = textoDoCampo(q, 7);
        l.cst = textoDoCampo(q, 8);
        l.aliqIpi = decimalDoCampo(q, 9);
        l.custo = decimalDoCampo(q, 10);
        l.venda = decimalDoCampo(q, 11);
        l.estoque = decimalDoCampo(q, 12);
        l.filial = q.value(13).toInt();
        l.desativado = textoDoCampo(q, 14);
        linhas << l;
    }
    return linhas;
}

// Deactivation is tested first, so a deactivated product with a bad barcode gets Desativado and
// not Invalido. The marker texts must match those set in Lista_NCM_CodBarras letter for letter, or
// bad rows would be coloured as correct.
CorListagem Cor_Linha_Listagem(const LinhaListagemNCM& l)
{
    if (l.desativado == QLatin1String("S"))
        return CorListagem::Desativado;
    const bool invalido = l.codBarra == QLatin1String("( BRANCO )") || l.codBarra == QLatin1String("( INVALIDO )")
        || l.ncm == QLatin1String("( BRANCO )") || l.ncm == QLatin1String("( NAO_CADASTRADO )");
    return invalido ? CorListagem::Invalido : CorListagem::Correto;
}

bool Listagem_Usa_CSOSN()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_CRT")).trimmed()
        == QLatin1String("1");
}

QStringList Linhas_CSV_Listagem(const QList<LinhaListagemNCM>& linhas, bool csosn, int filial)
{
    // Semicolons stand between the fields and not after the last: two cells a and b give "a";"b".
    const auto linha = [](const QStringList& campos) {
        QString texto;
        for (qsizetype i = 0; i < campos.size(); ++i)
            texto += QLatin1Char('"') + campos[i] + QLatin1Char('"')
                + (i + 1 < campos.size() ? QStringLiteral(";") : QString());
        return texto;
    };
    QStringList arquivo { linha(cabecalho(csosn, filial)) };
    for (const LinhaListagemNCM& l : linhas)
        arquivo << linha(valores(l, csosn));
    arquivo << linhaContagem(linhas.size());
    return arquivo;
}

QStringList Linhas_TXT_Listagem(const QList<LinhaListagemNCM>& linhas, bool csosn, int filial)
{
    // One width per column, in the order of cabecalho. They add up to 215, so a data row with its
    // 11 separating blanks is 226 characters long.
    static const int larguras[] = { 12, 60, 20, 20, 20, 21, 5, 16, 10, 10, 15, 6 };
    const auto linha = [](const QStringList& campos, bool dados) {
        QString texto;
        for (qsizetype i = 0; i < campos.size(); ++i) {
            // A five-character rate gets 12 blanks before it, then largura fills the rest of the
            // column on the right, 3 blanks for the first rate and 4 for the second.
            QString campo = campos[i];
            // The two rates are right-aligned in 17 first.
            if (dados && (i == 4 || i == 5))
                campo = campo.rightJustified(17, QLatin1Char(' '));
            texto += largura(campo, larguras[i]);
            // A data row ends right after its last column, while the title line keeps one more
            // blank.
            if (!(dados && i + 1 == campos.size()))
                texto += QLatin1Char(' ');
        }
        return texto;
    };
    QStringList arquivo { linha(cabecalho(csosn, filial), false) };
    for (const LinhaListagemNCM& l : linhas)
        arquivo << linha(valores(l, csosn), true);
    arquivo << linhaContagem(linhas.size());
    return arquivo;
}

QString Grava_Arquivo_Listagem(const QString& nome, const QStringList& linhas)
{
    // The folder name is joined on directly, so sPastaSistema has to end with a separator.
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Enviados\\"));
    const QString caminho = QDir(pasta).filePath(nome);
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += paraWin1252(l) + "\r\n";
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure at an
    // earlier step leaves an older list as it was. The folder is created first in the chain
    // because open needs it.
    QSaveFile arquivo(caminho);
    if (!QDir().mkpath(pasta) || !arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size()
        || !arquivo.commit()) {
        ExibeMsg(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral(": ")
                + arquivo.errorString(),
            QStringLiteral("GERAÇÃO DE ARQUIVO"), MsgErro);
        return {};
    }
    return caminho;
}

QString Pede_Email_Listagem(const QString& caminho, bool csv)
{
    ExibeMsg(caminho + QStringLiteral("||ARQUIVO GERADO COM SUCESSO!"), QStringLiteral("GERAÇÃO DE ARQUIVO"), MsgAviso);
    const QString titulo = csv
        ? QStringLiteral("Informe seu email para que possa editar livremente esta tabela em Excel")
        : QStringLiteral("Informe seu email para que possa editar livremente esta tabela em um "
                         "editor de Texto");
    // Asks until the address is valid or the user gives up.
    for (;;) {
        QString endereco;
        Exibe_DialogoBox(titulo, QStringLiteral("Digite E-Mail de destino"), {}, 0, {}, false, false, {}, endereco);
        endereco = endereco.trimmed().toLower();
        // The cancel flag is read right after the dialog closes. Cancelling and confirming an
        // empty box both end the loop.
        if (estadoInterface().bDialogoCancelado || endereco.isEmpty())
            return {};
        if (Valida_Email(endereco))
            return endereco;
    }
}

QString Corpo_Email_Listagem()
{
    return QStringLiteral(
        "Segue lista de produtos formato Excel (.CSV) para conferência de NCM/Cod_barras/Tributos.\r\n\r\n"
        "É muito importante conferir tambem as alíquota, CSOS ou CST, Tributos ECF.\r\n\r\nObrigado!");
}

} // namespace pellurix
