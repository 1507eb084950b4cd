/*
 * Defines the print layouts and works out which of them this workstation's chooser shows and
 * where. The order of the table in Layouts_Impressao is the common index: Posicao_Layout returns
 * it, the list of offered flags follows it, and Arranja_Layouts and Layouts_Mais_Opcoes hand it
 * back. The configuration side works with displayed names, which Chave_Layout_Exibido turns back
 * into the INI keys that Layouts_Oferecidos reads.
 */
#include "config/LayoutsImpressao.h"

#include "shared/ini/ArquivoIni.h"
#include "shared/texto/Acentos.h"

namespace pellurix {

namespace {
// Places for layouts only; the "Mais opções" button is not counted and can come after them, at
// position 8.
constexpr int kLugares = 8;
}

QString LayoutImpressao::botao() const
{
    return QString(nome.mid(1)).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
}

QString LayoutImpressao::nomeDevolvido() const
{
    QString b = botao();
    // The dot is already gone, so the ending to cut is the three letters "lay". A name in the
    // table must therefore end in ".lay".
    b.chop(3);
    return (QString(atalho()) + QLatin1Char('-') + b + QStringLiteral(".lay")).toUpper();
}

QString LayoutImpressao::nomeExibido() const
{
    QString exibido = nomeAcentuado;
    exibido.chop(4);
    return exibido.replace(QLatin1Char('_'), QLatin1Char(' '));
}

const QList<LayoutImpressao>& Layouts_Impressao()
{
    // The table is built once. A new entry needs a first character of its own, a digit or capital
    // letter, because Posicao_Layout compares with the upper-cased shortcut and stops at the first
    // match.
    static const QList<LayoutImpressao> layouts = [] {
        const int todas = AcaoImprimir | AcaoVisualizar | AcaoEmail;
        const int semEmail = AcaoImprimir | AcaoVisualizar;
        const struct {
            const char *nome, *legenda, *acentuado;
            int acoes;
            bool fiscal;
        } linhas[] = {
            { "5-Cupom_Eletronico.lay", "Cupom Eletrônico", "5-Cupom_Eletrônico.lay", AcaoImprimir, true },
            { "6-Meia_Pagina.lay", "Meia Página", "6-Meia_Página.lay", todas, false },
            { "7-Meia_Pagina_2_Vias.lay", "Meia Página 2 vias", "7-Meia_Página_2_Vias.lay", todas, false },
            { "8-Comanda.lay", "Comanda", "8-Comanda.lay", semEmail, false },
            { "9-Meia_Pagina_Matricial.lay", "Meia Página Matricial", "9-Meia_Página_Matricial.lay", semEmail, false },
            { "A-Pagina_Inteira_A4.lay", "Página Inteira A4", "A-Página_Inteira_A4.lay", todas, false },
            { "B-Pagina_Inteira_Matric.lay", "Página Inteira Matric.", "B-Página_Inteira_Matric.lay", semEmail,
                false },
            { "C-Cupom_Fiscal.lay", "Cupom Fiscal", "C-Cupom_Fiscal.lay", AcaoImprimir, false },
            { "D-Nota_Promissoria.lay", "Nota Promissória", "D-Nota_Promissória.lay", semEmail, true },
            { "E-Carne.lay", "Carnê", "E-Carnê.lay", semEmail, true },
            { "F-Recibo.lay", "Recibo", "F-Recibo.lay", todas, false },
        };
        QList<LayoutImpressao> lista;
        for (const auto& l : linhas) {
            lista << LayoutImpressao { QString::fromUtf8(l.nome), QString::fromUtf8(l.legenda),
                QString::fromUtf8(l.acentuado), l.acoes, l.fiscal };
        }
        return lista;
    }();
    return layouts;
}

int Posicao_Layout(QChar atalho)
{
    const QChar maiusculo = atalho.toUpper();
    for (int i = 0; i < Layouts_Impressao().size(); ++i) {
        if (Layouts_Impressao()[i].atalho() == maiusculo)
            return i;
    }
    return -1;
}

QList<bool> Layouts_Oferecidos(const QString& secao)
{
    QList<bool> oferecidos;
    for (const LayoutImpressao& l : Layouts_Impressao()) {
        QString valor;
        // A failed read leaves the value empty, so the layout counts as not offered. One flag is
        // added in either case, which keeps the flags aligned with the table.
        try {
            valor = Le_Config_Ini(Arquivo_Ini_Maquina_Local(), secao, l.nome);
        } catch (const std::exception&) {
        }
        oferecidos << (valor.trimmed() == QLatin1String("1"));
    }
    return oferecidos;
}

ArranjoLayouts Arranja_Layouts(const QList<bool>& oferecidos, int solicitado)
{
    ArranjoLayouts arranjo;
    for (int i = 0; i < oferecidos.size(); ++i) {
        const bool pedido = i == solicitado;
        // A requested layout gets a place even when it is not offered. With 0 to 9 offered and 9
        // requested, 0 to 7 fill the places, 8 is dropped and 9 replaces 7.
        if (!oferecidos[i] && !pedido)
            continue;
        if (arranjo.posicoes.size() < kLugares)
            arranjo.posicoes << i;
        else if (pedido)
            arranjo.posicoes.last() = i; // takes the eighth place; the layout there is hidden
    }
    arranjo.maisOpcoes = int(arranjo.posicoes.size());
    return arranjo;
}

QList<int> Layouts_Mais_Opcoes(const QList<bool>& oferecidos)
{
    // Looks at the flags alone, so a layout placed just because it was requested is listed here as
    // well.
    QList<int> lista;
    for (int i = 0; i < oferecidos.size(); ++i) {
        if (!oferecidos[i])
            lista << i;
    }
    return lista;
}

QString Chave_Layout_Exibido(const QString& exibido)
{
    // "6-Meia Página" gives "6-Meia_Pagina.lay". The result must equal the layout's `nome`
    // exactly, or the written key is not the one read back.
    QString chave = Substitui_Acentos(exibido);
    return chave.replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".lay");
}

void Grava_Layouts_Visiveis(const QString& secao, const QStringList& visiveis, const QStringList& ocultos)
{
    // Hidden names are written second, so a name present in both lists ends as "0".
    for (const QString& nome : visiveis)
        Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), secao, Chave_Layout_Exibido(nome), QStringLiteral("1"));
    for (const QString& nome : ocultos)
        Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), secao, Chave_Layout_Exibido(nome), QStringLiteral("0"));
}

} // namespace pellurix
