/*
 * Composes text reports on a RelatorioTexto: checked placing of single texts, two families of page
 * header and footer, and the output of a text file. The routines share state kept in the report: a
 * header sets iColunaRelatorio and iLinhaRelatorio, the caller moves the row on as it prints, the
 * footers start from the column and the page-break test looks at the row. A finished report goes
 * to the object behind saidaRelatorioTexto, which is the printer queue until
 * definirSaidaRelatorioTexto replaces it.
 */
#include "shared/impressao/RotinasRelatorioTexto.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Win1252.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QDateTime>
#include <QFile>

namespace pellurix {

namespace {

const QString kErroFatal = QStringLiteral("Erro fatal de programaçao na funçao Imp_RDprint()");

std::optional<TamanhoFonte> tamanhoDoNome(const QString& nome)
{
    if (nome == QLatin1String("NORMAL"))
        return TamanhoFonte::Normal;
    if (nome == QLatin1String("COMP12"))
        return TamanhoFonte::Comp12;
    if (nome == QLatin1String("COMP17"))
        return TamanhoFonte::Comp17;
    if (nome == QLatin1String("COMP20"))
        return TamanhoFonte::Comp20;
    if (nome == QLatin1String("EXPANDIDO"))
        return TamanhoFonte::Expandido;
    return std::nullopt;
}

// Style names after upper-casing; NORMAL adds no style.
std::optional<FonteTexto> fonteDe(const QString& estilo, TamanhoFonte tamanho)
{
    FonteTexto f = FonteTexto::doTamanho(tamanho);
    const QString e = maiusculas(estilo);
    if (e == QLatin1String("NEGRITO"))
        f.negrito = true;
    else if (e == QLatin1String("ITALICO"))
        f.italico = true;
    else if (e == QLatin1String("SUBLINHADO"))
        f.sublinhado = true;
    else if (e != QLatin1String("NORMAL"))
        return std::nullopt;
    return f;
}

void erroFatal(const QString& titulo, const QString& motivo, const QString& conteudo)
{
    ExibeMsg(
        kErroFatal + QStringLiteral("|") + motivo + QStringLiteral("|sConteudo = ") + conteudo, titulo, MsgErro, 16);
}

// The first installed printer whose name holds the workstation's preferred dot-matrix printer.
void selecionaMatricialPreferencial(RelatorioTexto& relatorio)
{
    const QString preferida = Retorna_Impressora_Matricial();
    // contains() is true for an empty string, so without this test the first installed printer
    // would be taken. When no name matches, the report keeps the printer it had.
    if (preferida.isEmpty())
        return;
    for (const QString& nome : Impressoras_Instaladas()) {
        if (nome.contains(preferida, Qt::CaseInsensitive)) {
            relatorio.impressora = nome;
            return;
        }
    }
}

void imprimirFonte(RelatorioTexto& r, int linha, int coluna, const QString& texto, TamanhoFonte tamanho,
    bool negrito = false, bool sublinhado = false)
{
    FonteTexto f = FonteTexto::doTamanho(tamanho);
    f.negrito = negrito;
    f.sublinhado = sublinhado;
    r.imprimir(linha, coluna, texto, f);
}

class SaidaFila : public SaidaRelatorioTexto {
public:
    bool visualizar(RelatorioTexto&) override { return false; }
    bool imprimir(RelatorioTexto& relatorio) override
    {
        const QString impressora = relatorio.impressora.isEmpty() ? Impressora_Atual() : relatorio.impressora;
        const ResultadoSaida r = Envia_Fila_Impressao(Gera_EscP(relatorio), impressora, relatorio.titulo);
        if (!r.ok)
            ExibeMsg(r.erro, QStringLiteral("ERRO IMPRESSAO"), MsgErro);
        return r.ok;
    }
};

std::unique_ptr<SaidaRelatorioTexto>& saidaAtual()
{
    static std::unique_ptr<SaidaRelatorioTexto> saida = std::make_unique<SaidaFila>();
    return saida;
}

} // namespace

int Colunas_Por_Fonte(const QString& tamanho)
{
    const QString t = aparar(tamanho);
    if (t == QLatin1String("NORMAL"))
        return 80;
    if (t == QLatin1String("COMP12"))
        return 96;
    if (t == QLatin1String("COMP17"))
        return 137;
    if (t == QLatin1String("COMP20"))
        return 160;
    if (t == QLatin1String("EXPANDIDO"))
        return 68;
    return 0;
}

// Checks the arguments one after the other; the first that fails shows a message and nothing is
// placed. A centred piece goes out in the default pitch without the requested style, and a centred
// number is printed as text, without the mask.
void Imp_RDprint(RelatorioTexto& relatorio, const QString& sTipo, bool bCentralizar, const QString& sEstiloFonte,
    const QString& sTamanhoFonte, int iLinha, int iColuna, const QString& sConteudo, const QString& sMascaraNum,
    int iColCentralizar)
{
    const bool numero = sTipo == QLatin1String("NUM");
    if (!numero && sTipo != QLatin1String("TXT")) {
        erroFatal(QStringLiteral("ERRO RDPRINT"), QStringLiteral("parâmetro sTipo deve ser TXT ou NUM"), sConteudo);
        return;
    }
    if (iColCentralizar <= 0) {
        erroFatal(QStringLiteral("ERRO FATAL"),
            QStringLiteral("parâmetro iColCentralizar deve ser maior que zero, pode ser 999"), sConteudo);
        return;
    }
    const std::optional<TamanhoFonte> tamanho = tamanhoDoNome(sTamanhoFonte);
    // The fallback size only lets the style be judged, and reported, before the size; an unknown
    // size still ends the call below.
    const std::optional<FonteTexto> fonte = fonteDe(sEstiloFonte, tamanho.value_or(TamanhoFonte::Normal));
    if (!fonte) {
        erroFatal(QStringLiteral("ERRO FATAL"),
            QStringLiteral("parâmetro sEstiloFonte deve ser NORMAL, NEGRITO, ITALICO ou SUBLINHADO|e foi passado : ")
                + sEstiloFonte,
            sConteudo);
        return;
    }
    if (!tamanho) {
        erroFatal(QStringLiteral("ERRO FATAL"),
            QStringLiteral(
                "parâmetro sTamanhoFonte deve ser NORMAL, COMP12, COMP17, COMP20 ou EXPANDIDO|e foi passado : ")
                + sTamanhoFonte,
            sConteudo);
        return;
    }
    if (numero && sMascaraNum.isEmpty()) {
        erroFatal(QStringLiteral("ERRO FATAL"),
            QStringLiteral("parâmetro sMascaraNum nao pode ser vazio pois sTipo foi passado NUM"), sConteudo);
        return;
    }
    const QString conteudo = numero && sConteudo.isEmpty() ? QStringLiteral("0") : sConteudo;
    // A number that does not read would print as 0,00: a wrong amount on paper.
    if (numero && !bCentralizar && !lerNumero(aparar(Limpa_Valor_Monetario(conteudo)))) {
        erroFatal(QStringLiteral("ERRO FATAL"),
            QStringLiteral("parâmetro sConteudo deve ser um número pois sTipo foi passado NUM"), sConteudo);
        return;
    }
    selecionaMatricialPreferencial(relatorio);
    if (bCentralizar)
        relatorio.imprimirCentralizado(iLinha, iColCentralizar, conteudo);
    else if (numero)
        relatorio.imprimirNumero(iLinha, iColuna, Valor_Texto_Para_Float(conteudo), sMascaraNum, *fonte);
    else
        relatorio.imprimir(iLinha, iColuna, conteudo, *fonte);
}

// Must come before the first header: it fixes the page format and opens the report, and abrir
// raises Erro if it is still open. The page counter starts at 0 because the header adds one before
// printing it.
void Configura_RDprint(RelatorioTexto& relatorio, int iLinhas, int iPaginaFinal, int iColunas, TamanhoPadrao tamanho)
{
    ConfiguracaoTexto& cfg = relatorio.configuracao();
    cfg.colunas = iColunas;
    cfg.linhasPorPagina = iLinhas;
    cfg.linhasPorPolegada = 6;
    cfg.fontePadrao = tamanho;
    cfg.paginaInicial = 1;
    cfg.paginaFinal = iPaginaFinal;
    relatorio.abrir();
    relatorio.iPaginaRelatorio = 0;
    selecionaMatricialPreferencial(relatorio);
}

// Lays out the top of a page and leaves iLinhaRelatorio on the first row for the body. Page one
// gets a framed title and the extra lines, later pages a single title line. It does not start a
// page itself: from the second page on, novaPagina must come first, as
// Verifica_Quebra_Pagina_RDprint does.
bool Imprime_Cabecalho_RDprint(int iLargura, const QString& sTitulo, const QString& sSubTitulo,
    const QStringList& aLinhasExtras, RelatorioTexto& relatorio)
{
    ++relatorio.iPaginaRelatorio;
    relatorio.iLinhaRelatorio = 1;
    relatorio.iColunaRelatorio = 1;
    int w = relatorio.configuracao().colunas;
    if (iLargura != 0) {
        // A narrower box is centred: 100 columns on a page of 137 start at (137 - 100) / 2 = 18.
        w = iLargura;
        // A box as wide as the page starts at the margin, not at column 0.
        relatorio.iColunaRelatorio = std::max(1, (relatorio.configuracao().colunas - w) / 2);
    }
    const QString dt = plataforma::agora().toString(QStringLiteral("dd/MM/yy hh:mm")) + QStringLiteral(" PAG ")
        + QStringLiteral("%1").arg(relatorio.iPaginaRelatorio, 6, 10, QLatin1Char('0'));
    // The 8 are the four bars and the four blanks around subtitle and date. The date text has 25
    // characters, so a width of 80 with a 10-character subtitle leaves 80 - 25 - 10 - 8 = 37 for
    // the title.
    const int larguraTitulo = w - int(dt.size()) - int(sSubTitulo.size()) - 8;
    const QString moldura = QStringLiteral("+") + QString(std::max(0, larguraTitulo), u'#') + QStringLiteral("+")
        + QString(sSubTitulo.size() + 2, u'#') + QStringLiteral("+") + QString(dt.size() + 2, u'#')
        + QStringLiteral("+");
    const auto linhaTitulo = [&](const QString& titulo, bool comBrancos) {
        const QString b = comBrancos ? QStringLiteral(" ") : QString();
        return QStringLiteral("|") + Centraliza_Espacos(titulo, larguraTitulo) + QStringLiteral("|") + b + sSubTitulo
            + b + QStringLiteral("|") + b + dt + b + QStringLiteral("|");
    };
    QString titulo = linhaTitulo(sTitulo, true);
    // Fits the line to the frame. Dropping the four blanks absorbs an excess of up to 4; beyond
    // that the title loses the rest, so an excess of 10 cuts it by 6 characters.
    const int excesso = int(titulo.size()) - w;
    if (excesso < 0)
        titulo.insert(1, QString(-excesso, u' '));
    else if (excesso >= 1 && excesso <= 4)
        titulo = linhaTitulo(sTitulo, false);
    else if (excesso >= 5)
        titulo = linhaTitulo(sTitulo.left(sTitulo.size() - excesso + 4), false);

    // NORMAL fits 80 characters on the 8-inch line; wider boxes need the 137 of COMP17.
    const TamanhoFonte tamanho = w > 80 ? TamanhoFonte::Comp17 : TamanhoFonte::Normal;
    const int coluna = relatorio.iColunaRelatorio;
    if (relatorio.iPaginaRelatorio == 1) {
        imprimirFonte(relatorio, 1, coluna, moldura, tamanho, true);
        imprimirFonte(relatorio, 2, coluna, titulo, tamanho, true);
        imprimirFonte(relatorio, 3, coluna, moldura, tamanho, true);
        // Two non-blank extras take rows 4 and 5, and the body then starts on row 7, after one
        // free row.
        relatorio.iLinhaRelatorio = 4;
        for (const QString& extra : aLinhasExtras) {
            if (aparar(extra).isEmpty())
                continue;
            imprimirFonte(relatorio, relatorio.iLinhaRelatorio++, coluna, Alinha_Esquerda(extra, w), tamanho);
        }
        ++relatorio.iLinhaRelatorio;
    } else {
        // Printed twice on the same place: the printer overstrikes it.
        imprimirFonte(relatorio, 1, coluna, titulo, tamanho, true, true);
        imprimirFonte(relatorio, 1, coluna, titulo, tamanho, true, true);
        relatorio.iLinhaRelatorio = 2;
    }
    relatorio.titulo = sTitulo;
    return true;
}

bool Imprime_Rodape_RDprint(
    RelatorioTexto& relatorio, int iLinhasPagina, int iColunas, int iRecuoDireito, int iRecuoEsquerdo)
{
    const TamanhoFonte tamanho = iColunas > 80 ? TamanhoFonte::Comp17 : TamanhoFonte::Normal;
    const int coluna = relatorio.iColunaRelatorio + iRecuoEsquerdo;
    // On a page of 66 rows the rule goes on row 64 and the configured text on row 65, centred in
    // iColunas or cut to it.
    const int linha = iLinhasPagina - 2;
    imprimirFonte(
        relatorio, linha, coluna, QString(std::max(0, iColunas - iRecuoDireito - iRecuoEsquerdo), u'='), tamanho);
    const QString texto = Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-TextoRodapeRelatorios"));
    if (!aparar(texto).isEmpty())
        imprimirFonte(relatorio, linha + 1, coluna,
            texto.size() > iColunas ? texto.left(iColunas) : Centraliza_Espacos(texto, iColunas), tamanho);
    relatorio.iLinhaRelatorio = linha + 1;
    return true;
}

bool Verifica_Quebra_Pagina_RDprint(
    RelatorioTexto& relatorio, int iLinhasPagina, int iColunas, int iRecuoDireito, int iRecuoEsquerdo)
{
    // With 66 rows the break comes once the next row is 63, so a body tested row by row ends at
    // 62. After a true result the row counter still stands at the footer: the caller must print
    // the header, which resets it, before testing again, or another page would be broken.
    if (relatorio.iLinhaRelatorio < iLinhasPagina - 3)
        return false;
    Imprime_Rodape_RDprint(relatorio, iLinhasPagina, iColunas, iRecuoDireito, iRecuoEsquerdo);
    relatorio.novaPagina();
    return true;
}

IdentificacaoRelatorios& identificacaoRelatorios()
{
    static IdentificacaoRelatorios identificacao;
    return identificacao;
}

// Draws a boxed header: system name, then date, title and page, then period and status, then the
// selection ranges. imprimir only appends, so pieces are laid over one another, borders and blanks
// first and the text on top. The page counter is set to 1 on each call; the page number printed
// comes from paginaAtual instead.
bool Imprime_Cabecalho_Relatorio_Texto(int iRecuo, int iMargem, const QString& sTitulo, const QString& sBordaVertical,
    const QString& sTracoFino, const QString& sTracoDuplo, QString sRotuloPeriodo, QString sPeriodo,
    const QString& sStatus, bool bPeriodo, const QStringList& aRotulos, const QStringList& aDe, const QStringList& aAte,
    RelatorioTexto& relatorio)
{
    const int W = Largura_Relatorio_Texto;
    const int A = iRecuo + 5;
    const int L = 1 + iMargem;
    // R is the column right after a border at L and N fill characters: L + 1 + N = W - A + 2. With
    // iRecuo and iMargem 0, L is 1, N is W - 5 and R is W - 3.
    const int R = W - A + 2;
    const int N = W - iMargem - A;
    const int P = W - iMargem - A - 10;
    relatorio.iColunaRelatorio = L;
    relatorio.iPaginaRelatorio = 1;
    relatorio.iLinhaRelatorio = 1;
    const auto imp = [&](int linha, int coluna, const QString& texto) {
        imprimirFonte(relatorio, linha, coluna, texto, TamanhoFonte::Comp17);
    };
    const auto rep = [](const QString& traco, int vezes) { return Repete_Texto(traco, std::max(0, vezes)); };
    // A fine rule with crossings. The first "+" falls on L + 17, in line with the bar that closes
    // the 18 characters of "| dd/MM/yy hh:mm |" on row 4; the second falls on P, where the page
    // number's bar stands.
    const auto separador = [&](int linha, int comprimentoSegundo) {
        imp(linha, L, sBordaVertical + rep(sTracoFino, N));
        imp(linha, L,
            sBordaVertical + rep(sTracoFino, 16) + QStringLiteral("+") + rep(sTracoFino, comprimentoSegundo)
                + QStringLiteral("-"));
        imp(linha, P, QStringLiteral("+"));
        imp(linha, R, sBordaVertical);
    };
    const auto fundo = [&](int linha) {
        imp(linha, L, sBordaVertical + rep(QStringLiteral(" "), N));
        imp(linha, R, sBordaVertical);
    };

    imp(1, L, QStringLiteral("+") + rep(sTracoDuplo, N) + QStringLiteral("+"));
    imp(2, L,
        sBordaVertical + QStringLiteral(" ") + Alinha_Esquerda(identificacaoRelatorios().sIdentificacaoSistema, N - 2)
            + QStringLiteral(" "));
    imp(2, R, sBordaVertical);
    separador(3, W - 17 - (L + 17));

    const QDateTime agora = plataforma::agora();
    const QString titulo = sTitulo.left(90);
    fundo(4);
    imp(4, L,
        QStringLiteral("| ") + agora.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" ")
            + agora.toString(QStringLiteral("hh:mm")) + QStringLiteral(" |"));
    imprimirFonte(relatorio, 4, L + 18, Centraliza_Espacos(titulo, 95), TamanhoFonte::Comp17, true);
    // The title a second time, underlined: this piece has no padding, so the line runs only under
    // the title itself. L + 65 is the middle of the 95-column field that starts at L + 18; a title
    // of 20 characters starts at L + 55.
    imprimirFonte(
        relatorio, 4, std::max(1, L + 65 - int(titulo.size()) / 2), titulo, TamanhoFonte::Comp17, false, true);
    imp(4, P,
        QStringLiteral("| PAG ..: ")
            + QStringLiteral("%1").arg(relatorio.configuracao().paginaInicial, 2, 10, QLatin1Char('0'))
            + QStringLiteral("/") + QStringLiteral("%1").arg(relatorio.paginaAtual(), 2, 10, QLatin1Char('0'))
            + QStringLiteral(" "));

    // Worked out before a hidden period is cleared, so the status column does not move with
    // bPeriodo. With L = 1, iMargem = 0, A = 5, a label of 7 and a period of 23 characters, S is
    // 49 and the period text ends on column 47.
    const int S = L + iMargem + A + 13 + int(sRotuloPeriodo.size()) + int(sPeriodo.size());
    separador(5, N - 35);
    imp(5, S, QStringLiteral("+"));
    if (!bPeriodo) {
        sRotuloPeriodo.clear();
        sPeriodo.clear();
    }
    const QString rotulo = aparar(sRotuloPeriodo);
    fundo(6);
    imp(6, L, QStringLiteral("| Período de "));
    imprimirFonte(relatorio, 6, L + 13, rotulo, TamanhoFonte::Comp17, true);
    imp(6, L + 14 + int(rotulo.size()), QStringLiteral(".: ") + aparar(sPeriodo));
    if (!aparar(sStatus).isEmpty())
        imp(6, S, QStringLiteral("| Status .: ") + aparar(sStatus));

    int linha = 7;
    imp(linha, S, QStringLiteral("+"));
    // Each labelled range takes two rows, a rule and its text: two ranges fill rows 7 to 10, the
    // closing rule goes on 11 and the body starts on 13. Ranges without a label are skipped, and a
    // missing upper value prints as empty.
    for (int i = 0; i < aDe.size(); ++i) {
        if (i >= aRotulos.size() || aRotulos[i].isEmpty())
            continue;
        imp(linha, L, sBordaVertical + rep(sTracoFino, N) + sBordaVertical);
        ++linha;
        fundo(linha);
        const QString ate = i < aAte.size() ? aAte[i] : QString();
        imp(linha, L + 2,
            Alinha_Esquerda(aRotulos[i] + QStringLiteral(" : ") + aDe[i] + QStringLiteral(" a ") + ate, N - 2));
        ++linha;
    }
    imp(linha, L, sBordaVertical + rep(sTracoDuplo, N) + sBordaVertical);
    relatorio.titulo = sTitulo;
    relatorio.iLinhaRelatorio = linha + 2;
    relatorio.iLinhaAposCabecalho = linha + 2;
    return true;
}

bool Imprime_Rodape_Relatorio_Texto(RelatorioTexto& relatorio, int iAjuste, const QString& sTexto)
{
    // left() with a negative count returns the whole text, so without the max an iAjuste above 83
    // would print everything instead of nothing. Rows 62 and 63 are fixed, whatever the configured
    // page length.
    imprimirFonte(
        relatorio, 62, relatorio.iColunaRelatorio, sTexto.left(std::max(0, 83 - iAjuste)), TamanhoFonte::Normal);
    const QString credito = identificacaoRelatorios().sRodapeDesenvolvedor;
    if (!credito.isEmpty())
        imprimirFonte(relatorio, 63, 1, Centraliza_Espacos(credito, 131).left(140), TamanhoFonte::Comp17);
    relatorio.iLinhaRelatorio = 64;
    return true;
}

QString Formata_Codigo_Produto_7(const QString& codigo)
{
    // "12.345.678" loses its dots and keeps the last seven characters, "2345678".
    const QString semPontos = aparar(codigo).remove(u'.');
    return Completa_Espacos_Direita(semPontos.right(7), 7);
}

// Takes ownership; a null pointer puts the printer queue back. The previous object is destroyed,
// so a reference obtained earlier from saidaRelatorioTexto must not be kept across this call.
void definirSaidaRelatorioTexto(std::unique_ptr<SaidaRelatorioTexto> saida)
{
    saidaAtual() = saida ? std::move(saida) : std::make_unique<SaidaFila>();
}

SaidaRelatorioTexto& saidaRelatorioTexto()
{
    return *saidaAtual();
}

// Reads the file as Windows-1252 and places one line per row. The returned report is still open,
// and the caller closes it. nullopt means that the file could not be opened, which the user has
// already been told.
std::optional<RelatorioTexto> Compoe_Arquivo_Texto_RDprint(
    const QString& sArquivo, const QString& sEstiloFonte, const QString& sFonte, const QString& sLPP)
{
    QFile arquivo(sArquivo);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ExibeMsg(QStringLiteral("O arquivo ") + sArquivo + QStringLiteral(" nao foi encontrado."),
            QStringLiteral("ERRO IMPRESSAO"), MsgErro);
        return std::nullopt;
    }
    static const QList<std::pair<QString, std::pair<TamanhoPadrao, QString>>> fontes = {
        { QStringLiteral("S05CPP"), { TamanhoPadrao::S05cpp, QStringLiteral("EXPANDIDO") } },
        { QStringLiteral("S10CPP"), { TamanhoPadrao::S10cpp, QStringLiteral("NORMAL") } },
        { QStringLiteral("S12CPP"), { TamanhoPadrao::S12cpp, QStringLiteral("COMP12") } },
        { QStringLiteral("S17CPP"), { TamanhoPadrao::S17cpp, QStringLiteral("COMP17") } },
        { QStringLiteral("S20CPP"), { TamanhoPadrao::S20cpp, QStringLiteral("COMP20") } },
    };
    RelatorioTexto relatorio;
    ConfiguracaoTexto& cfg = relatorio.configuracao();
    cfg.colunas = 137;
    cfg.linhasPorPagina = 66;
    cfg.linhasPorPolegada = sLPP == QLatin1String("SEIS") ? 6 : 8;
    QString tamanho = QStringLiteral("COMP17");
    for (const auto& [nome, escolha] : fontes) {
        // Grid and piece size change together so that characters stay on their columns; a name not
        // in the table leaves both at the 17 cpp defaults.
        if (sFonte == nome) {
            cfg.fontePadrao = escolha.first;
            tamanho = escolha.second;
        }
    }
    relatorio.abrir();
    selecionaMatricialPreferencial(relatorio);
    int linha = 0;
    while (!arquivo.atEnd()) {
        QByteArray bytes = arquivo.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // Tested only once another line has been read, so 130 lines make two pages and no empty
        // third. Row 66 stays unused.
        if (linha == 65) {
            relatorio.novaPagina();
            linha = 0;
        }
        Imp_RDprint(
            relatorio, QStringLiteral("TXT"), false, sEstiloFonte, tamanho, ++linha, 1, deWin1252(bytes), {}, 999);
    }
    return relatorio;
}

bool Imprime_Arquivo_Texto_RDprint(const QString& sArquivo, const QString& sModo, const QString& sEstiloFonte,
    const QString& sFonte, const QString& sLPP, int iZoom)
{
    std::optional<RelatorioTexto> relatorio = Compoe_Arquivo_Texto_RDprint(sArquivo, sEstiloFonte, sFonte, sLPP);
    if (!relatorio)
        return false;
    Q_UNUSED(iZoom) // the preview opens at the user's zoom
    relatorio->fechar();
    if (sModo == QLatin1String("IMP"))
        return saidaRelatorioTexto().imprimir(*relatorio);
    // Any mode other than IMP previews, and the preview's own result is not passed on: true here
    // means that the file was read.
    saidaRelatorioTexto().visualizar(*relatorio);
    return true;
}

} // namespace pellurix
