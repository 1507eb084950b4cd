/*
 * Loads label templates and their fields from ETIQUETAS and ETIQUETA_CAMPOS, saves edits to them,
 * and turns them into printer command files. Gera_Arquivo_Etiqueta joins the parts: it reads the
 * product's data, gets each field's text from valorDoCampo and its command from
 * Monta_Linha_Campo_Etiqueta, and writes the lines back after those already in the file. In label
 * mode one call adds one column, so the file itself carries the strip from call to call, and the
 * last column has to come last because it adds the print command. Commands are built for the
 * language "EPL"; another one stops the run before anything is written.
 */
#include "registry/products/ModelosEtiqueta.h"

#include "registry/products/ProdutoEtiqueta.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace pellurix {

namespace {

// Joins the commands of a text of several lines and is also where Gera_Arquivo_Etiqueta splits
// them again, so both sides must use the same break.
const QString kCrLf = QStringLiteral("\r\n");

// A NULL number counts as 0.
int inteiroModelosEtiqueta(const QSqlQuery& q, const char* coluna)
{
    return q.value(QString::fromLatin1(coluna)).toInt();
}

// A NULL text comes back as an empty string.
QString texto(const QSqlQuery& q, const char* coluna)
{
    return q.value(QString::fromLatin1(coluna)).toString();
}

// Positions in dots: at least three digits (7 -> "007", 1234 -> "1234").
QString posicao(int valor)
{
    return QStringLiteral("%1").arg(valor, 3, 10, QLatin1Char('0'));
}

// Columns are read by name because the queries use SELECT *, which promises no fixed order.
ModeloEtiqueta modeloDaConsulta(const QSqlQuery& q)
{
    ModeloEtiqueta m;
    m.codigo = inteiroModelosEtiqueta(q, "CODIGO");
    m.nome = texto(q, "NOME");
    m.modeloBase = texto(q, "MODELO_BASE");
    m.impressoraBase = texto(q, "IMPRESSORA_BASE");
    m.linguagem = texto(q, "LINGUAGEM");
    m.carreiras = inteiroModelosEtiqueta(q, "CARREIRAS");
    m.padrao = texto(q, "PADRAO");
    m.temperatura = inteiroModelosEtiqueta(q, "TEMPERATURA");
    m.velocidade = inteiroModelosEtiqueta(q, "VELOCIDADE");
    m.header = texto(q, "HEADER");
    m.filial = inteiroModelosEtiqueta(q, "FILIAL");
    return m;
}

CampoEtiqueta campoDaConsulta(const QSqlQuery& q)
{
    CampoEtiqueta f;
    f.codigo = inteiroModelosEtiqueta(q, "CODIGO");
    f.codigoEtiqueta = inteiroModelosEtiqueta(q, "CODIGO_ETIQUETA");
    // The type is compared whole with names such as "BARRAS" later on, so padding blanks would
    // make it an unknown type.
    f.tipo = texto(q, "TIPO").trimmed();
    f.ordem = inteiroModelosEtiqueta(q, "ORDEM");
    f.prodMaxChar = inteiroModelosEtiqueta(q, "PROD_MAX_CHAR");
    f.prodLinha2Vert = inteiroModelosEtiqueta(q, "PROD_LINHA2_VERT");
    f.barrasAltura = inteiroModelosEtiqueta(q, "BARRAS_ALTURA");
    f.barrasTamEstreita = inteiroModelosEtiqueta(q, "BARRAS_TAM_ESTREITA");
    f.barrasTamLarga = inteiroModelosEtiqueta(q, "BARRAS_TAM_LARGA");
    f.barrasImpCod = texto(q, "BARRAS_IMPCOD");
    f.textoFixo = texto(q, "TEXTO_FIXO");
    f.fonte = inteiroModelosEtiqueta(q, "FONTE");
    f.fonteTamVert = inteiroModelosEtiqueta(q, "FONTE_TAM_VERT");
    f.fonteTamHori = inteiroModelosEtiqueta(q, "FONTE_TAM_HORI");
    f.rotacao = inteiroModelosEtiqueta(q, "ROTACAO");
    // Index 0 to 2 stands for label columns 1 to 3 of the strip.
    f.vertical = { inteiroModelosEtiqueta(q, "C1_VERTICAL"), inteiroModelosEtiqueta(q, "C2_VERTICAL"), inteiroModelosEtiqueta(q, "C3_VERTICAL") };
    f.horizontal = { inteiroModelosEtiqueta(q, "C1_HORIZONTAL"), inteiroModelosEtiqueta(q, "C2_HORIZONTAL"), inteiroModelosEtiqueta(q, "C3_HORIZONTAL") };
    return f;
}

// The types whose text is cut at prodMaxChar and may run on to a second line; other texts print
// whole, whatever their length.
bool ehNomeLongo(const QString& tipo)
{
    return tipo == QLatin1String("PRODUTO") || tipo == QLatin1String("EMPRESA");
}

// What a field prints for the product; nothing for a price field with the price off.
std::optional<QString> valorDoCampo(const CampoEtiqueta& campo, const DadosEtiquetaProduto& dados, bool imprimePreco)
{
    const QString& t = campo.tipo;
    if (t == QLatin1String("BARRAS") || t == QLatin1String("TXT_BARRAS"))
        return dados.barras;
    if (t == QLatin1String("PRODUTO"))
        return dados.nome;
    // No value at all makes the caller skip the field, whereas an empty string would still print a
    // command with an empty text.
    if (t == QLatin1String("PRECO")) {
        if (!imprimePreco)
            return std::nullopt;
        return QStringLiteral("R$ ") + dados.preco;
    }
    if (t == QLatin1String("TEXTO"))
        return dados.teste ? QStringLiteral("TESTE TEXTO FIXO") : campo.textoFixo;
    if (t == QLatin1String("UNIDADE"))
        return dados.unidade;
    if (t == QLatin1String("EMPRESA"))
        return dados.empresa;
    return QString(); // a type the template screen does not know prints an empty text
}

} // namespace

QString CampoEtiqueta::campoDesc() const
{
    // Type "PRODUTO" with order 1 gives "PRODUTO_01".
    return tipo + QLatin1Char('_') + QStringLiteral("%1").arg(ordem, 2, 10, QLatin1Char('0'));
}

// Without a filter the templates of all branches come back; with one, its four values must all
// match. They are bound in the order of the question marks.
QList<ModeloEtiqueta> Lista_Modelos_Etiqueta(const std::optional<FiltroModelosEtiqueta>& filtro)
{
    QString sql = QStringLiteral("SELECT * FROM ETIQUETAS WHERE PADRAO <> 'S'");
    QVariantList valores;
    if (filtro) {
        sql += QStringLiteral(" AND MODELO_BASE = ? AND IMPRESSORA_BASE = ? AND LINGUAGEM = ? AND FILIAL = ?");
        valores << filtro->modeloBase << filtro->impressoraBase << filtro->linguagem << filtro->filial;
    }
    sql += QStringLiteral(" ORDER BY CODIGO");
    QSqlQuery q = Executa_Select(sql, valores);
    QList<ModeloEtiqueta> modelos;
    while (q.next())
        modelos << modeloDaConsulta(q);
    return modelos;
}

QList<CampoEtiqueta> Campos_Modelo_Etiqueta(int codigoEtiqueta)
{
    // The order by CODIGO is also the order in which the fields' commands reach the label file.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT * FROM ETIQUETA_CAMPOS WHERE CODIGO_ETIQUETA = ? ORDER BY CODIGO"),
        { codigoEtiqueta });
    QList<CampoEtiqueta> campos;
    while (q.next())
        campos << campoDaConsulta(q);
    return campos;
}

void Grava_Modelo_Etiqueta(const std::optional<ModeloEtiqueta>& modelo, const QList<CampoEtiqueta>& campos)
{
    // With nothing to save, no unit of work is opened.
    if (!modelo && campos.isEmpty())
        return;
    // The fields and the template share one unit of work and are committed together at the end, so
    // a template is not saved apart from its fields.
    UnidadeDeTrabalho unidade(QStringLiteral("MODELOS DE ETIQUETAS"));
    for (const CampoEtiqueta& f : campos) {
        // The values must follow the question marks: for each label column the vertical position
        // comes before the horizontal one, and the key comes last. Type, order and owning template
        // are not updated.
        Executa_SQL_Comando(QStringLiteral("UPDATE ETIQUETA_CAMPOS SET PROD_MAX_CHAR = ?, PROD_LINHA2_VERT = ?, "
                                           "BARRAS_ALTURA = ?, BARRAS_TAM_ESTREITA = ?, BARRAS_TAM_LARGA = ?, "
                                           "BARRAS_IMPCOD = ?, TEXTO_FIXO = ?, FONTE = ?, FONTE_TAM_VERT = ?, "
                                           "FONTE_TAM_HORI = ?, ROTACAO = ?, C1_VERTICAL = ?, C1_HORIZONTAL = ?, "
                                           "C2_VERTICAL = ?, C2_HORIZONTAL = ?, C3_VERTICAL = ?, C3_HORIZONTAL = ? "
                                           "WHERE CODIGO = ?"),
            unidade,
            { f.prodMaxChar, f.prodLinha2Vert, f.barrasAltura, f.barrasTamEstreita, f.barrasTamLarga, f.barrasImpCod,
                f.textoFixo, f.fonte, f.fonteTamVert, f.fonteTamHori, f.rotacao, f.vertical[0], f.horizontal[0],
                f.vertical[1], f.horizontal[1], f.vertical[2], f.horizontal[2], f.codigo });
    }
    // The base model, base printer, header and branch stay as stored.
    if (modelo)
        Executa_SQL_Comando(QStringLiteral("UPDATE ETIQUETAS SET NOME = ?, CARREIRAS = ?, VELOCIDADE = ?, "
                                           "TEMPERATURA = ?, LINGUAGEM = ? WHERE CODIGO = ?"),
            unidade,
            { modelo->nome, modelo->carreiras, modelo->velocidade, modelo->temperatura, modelo->linguagem,
                modelo->codigo });
    unidade.commit();
}

// The stored header is a list of commands parted by blanks. Its fifth and sixth are replaced by
// speed and density whatever they held, so the order of the stored commands matters. Speed 0 and
// temperature 20 give "S1" and "D15"; a temperature of 0 gives "D12".
QString Monta_Cabecalho_Etiqueta(const ModeloEtiqueta& modelo)
{
    QStringList linhas = modelo.header.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int velocidade = modelo.velocidade <= 0 ? 1 : modelo.velocidade;
    int densidade = modelo.temperatura <= 0 ? 12 : modelo.temperatura;
    if (densidade > 15)
        densidade = 15;
    // A header shorter than six commands gets its speed and density at its end: the printer needs both.
    while (linhas.size() < 6)
        linhas << QString();
    linhas[4] = QStringLiteral("S") + QString::number(velocidade);
    linhas[5] = QStringLiteral("D") + QString::number(densidade);
    // Takes out the empty places added as padding: a header of two commands ends up as four lines,
    // its own two and then speed and density.
    linhas.removeAll(QString());
    QString texto;
    for (const QString& l : linhas)
        texto += l + kCrLf;
    return texto;
}

QString Texto_Campo_Epl(const QString& valor)
{
    QString t = valor;
    // Backslashes are doubled first; done after the quotes, this step would also double the
    // backslashes just put before them. The text a"b becomes "a\"b".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Answers nothing for a language other than "EPL", which the caller takes as the sign to stop. The
// text is added after the numbers are filled in, so a "%1" inside a product name is left alone.
std::optional<QString> Monta_Linha_Campo_Etiqueta(
    const CampoEtiqueta& campo, const QString& linguagem, int coluna, const QString& valor)
{
    if (linguagem != QLatin1String("EPL"))
        return std::nullopt;
    // The column counts from 1 and is held within 1 to 3 to stay inside the position arrays: 0
    // reads the first column, 5 the third.
    const int i = qBound(1, coluna, 3) - 1;
    const QString h = posicao(campo.horizontal[i]);
    const QString v = posicao(campo.vertical[i]);
    // Position 50 across and 20 down, rotation 0, bars 2 and 4, height 60, BARRAS_IMPCOD "S" and
    // value 789 give B050,020,0,1,2,4,60,B,"789".
    if (campo.tipo == QLatin1String("BARRAS"))
        return QStringLiteral("B%1,%2,%3,1,%4,%5,%6,%7")
            .arg(h, v, QString::number(campo.rotacao), QString::number(campo.barrasTamEstreita),
                QString::number(campo.barrasTamLarga), QString::number(campo.barrasAltura),
                campo.barrasImpCod == QLatin1String("S") ? QStringLiteral("B,") : QStringLiteral("N,"))
            + Texto_Campo_Epl(valor);
    // This middle part is shared by the first and second line of a long name. The horizontal size
    // goes before the vertical one.
    const QString fonte = QStringLiteral(",%1,%2,%3,%4,N,")
                              .arg(QString::number(campo.rotacao), QString::number(campo.fonte),
                                  QString::number(campo.fonteTamHori), QString::number(campo.fonteTamVert));
    // A negative limit is raised to 0 because QString::left answers the whole text for a negative
    // length.
    const int maximo = qMax(0, campo.prodMaxChar);
    if (!ehNomeLongo(campo.tipo) || valor.size() <= maximo)
        return QLatin1Char('A') + h + QLatin1Char(',') + v + fonte + Texto_Campo_Epl(valor);
    // With a limit of 20, a name of 45 characters prints 1 to 20 here and 21 to 40 on the second
    // line; the last 5 are dropped. Without a second-line position everything past the limit is
    // dropped. That position is one value for all label columns, while the horizontal one is the
    // column's own.
    QString linhas = QLatin1Char('A') + h + QLatin1Char(',') + v + fonte + Texto_Campo_Epl(valor.left(maximo));
    if (campo.prodLinha2Vert > 0)
        linhas += kCrLf + QLatin1Char('A') + h + QLatin1Char(',') + posicao(campo.prodLinha2Vert) + fonte
            + Texto_Campo_Epl(valor.mid(maximo, maximo).trimmed());
    return linhas;
}

DadosEtiquetaProduto Le_Dados_Etiqueta_Produto(const QString& codigoProduto)
{
    DadosEtiquetaProduto d;
    // A blank code asks for sample data. The teste flag also makes valorDoCampo replace the
    // template's fixed texts with a sample.
    if (codigoProduto.trimmed().isEmpty()) {
        d.teste = true;
        d.nome = QStringLiteral("TESTE_PRODUTO");
        d.preco = QStringLiteral("9,99");
        d.barras = QStringLiteral("7898001279425");
        d.unidade = QStringLiteral("UN");
        d.empresa = QStringLiteral("NOME DA EMPRESA");
        return d;
    }
    const ProdutoEtiqueta p = Le_Produto_Etiqueta(codigoProduto);
    d.nome = p.nome;
    d.barras = p.barras;
    d.unidade = p.medida.trimmed().isEmpty() ? QStringLiteral("UN") : p.medida.trimmed();
    d.preco = Preco_Etiqueta_Sem_Milhar(p.preco);
    // The templates always print the public name of branch 1.
    d.empresa = Consulta_Valor_SQL(QStringLiteral("select conteudo from config where secao_campo = "
                                                  "'EMPRESA-NOME_FANTASIA' and filial = 1"))
                    .toString();
    return d;
}

// Reads back what Grava_Linhas_Etiqueta wrote. A file that cannot be opened gives the same empty
// list as an empty file. Lines ending in a bare LF are split too, and just one empty entry is
// removed at the end, so blank lines written on purpose survive.
QStringList Le_Linhas_Etiqueta(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString conteudo = deWin1252(f.readAll());
    conteudo.replace(kCrLf, QStringLiteral("\n"));
    QStringList linhas = conteudo.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // the break that ends the last line
    return linhas;
}

bool Grava_Linhas_Etiqueta(const QStringList& linhas, const QString& arquivo)
{
    QString conteudo;
    for (const QString& l : linhas)
        conteudo += l + kCrLf;
    // The old file is replaced at commit, so a failed write keeps the columns added by earlier
    // calls. The size is compared in bytes after the conversion to Windows-1252.
    QSaveFile f(arquivo);
    const QByteArray bytes = paraWin1252(conteudo);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

ResultadoEtiqueta Gera_Arquivo_Etiqueta(const ModeloEtiqueta& modelo, const QList<CampoEtiqueta>& campos,
    ModoEtiqueta modo, const QString& codigoProduto, bool cabecalho, const QString& arquivo, int coluna,
    bool imprimePreco, const QString& linguagem)
{
    // In label mode a column beyond the template's number of columns is refused before anything is
    // read or written.
    if (modo == ModoEtiqueta::Etiqueta && coluna > modelo.carreiras)
        return ResultadoEtiqueta::NaoGravada;
    const DadosEtiquetaProduto dados = Le_Dados_Etiqueta_Produto(codigoProduto);
    // Lines already in the file are kept and the new ones go after them, so a caller that wants a
    // fresh file has to remove the old one first.
    QStringList linhas = QFile::exists(arquivo) ? Le_Linhas_Etiqueta(arquivo) : QStringList();
    if (cabecalho) {
        linhas << Monta_Cabecalho_Etiqueta(modelo).split(kCrLf);
        // the header's last break leaves an empty line after it
    }
    // For coluna 3 a test fills columns 1, 2 and 3 in one call with the same product, while other
    // modes fill column 3 alone.
    const int primeira = modo == ModoEtiqueta::Teste ? 1 : coluna;
    const int ultima = coluna;
    bool interrompida = false;
    for (int c = primeira; c <= ultima && !interrompida; ++c) {
        for (const CampoEtiqueta& campo : campos) {
            const std::optional<QString> valor = valorDoCampo(campo, dados, imprimePreco);
            if (!valor)
                continue;
            const std::optional<QString> texto = Monta_Linha_Campo_Etiqueta(campo, linguagem, c, *valor);
            // The language is the same for all fields, so the first refusal ends both loops.
            if (!texto) {
                interrompida = true;
                break;
            }
            // A wrapped name holds two commands, which become two entries of the list.
            linhas << texto->split(kCrLf);
        }
        if (!interrompida)
            linhas << QString();
    }
    // Returning here, before the write, leaves an existing file untouched.
    if (interrompida) {
        ShowMessage(QStringLiteral("ZPL em desenvolvimento."));
        return ResultadoEtiqueta::Interrompida;
    }
    // "P1" makes the printer print what was set up, so it is written once per strip. With three
    // columns, the calls for 1 and 2 leave it out and the call for 3 adds it, followed by two
    // blank lines before the next strip.
    if (modo == ModoEtiqueta::Teste)
        linhas << QStringLiteral("P1");
    else if (coluna == modelo.carreiras)
        linhas << QStringLiteral("P1") << QString() << QString();
    if (!Grava_Linhas_Etiqueta(linhas, arquivo))
        return ResultadoEtiqueta::NaoGravada;
    return QFile::exists(arquivo) ? ResultadoEtiqueta::Gravada : ResultadoEtiqueta::NaoGravada;
}

// Creates the folder when missing. The path ends in a slash so that callers can add a file name
// directly.
QString Pasta_Dados_Etiquetas()
{
    const QString pasta = QDir(sessao().sPastaSistema).filePath(QStringLiteral("Dados"));
    QDir().mkpath(pasta);
    return pasta + QLatin1Char('/');
}

QString Arquivo_Teste_Etiqueta(const ModeloEtiqueta& modelo)
{
    // At 14:05:09 the name ends in "_140509.prn".
    return Pasta_Dados_Etiquetas() + Parte_Nome_Arquivo_Etiqueta(modelo.modeloBase) + QLatin1Char('_')
        + plataforma::agora().toString(QStringLiteral("hhmmss")) + QStringLiteral(".prn");
}

} // namespace pellurix
