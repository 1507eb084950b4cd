#include "finance/receivables_payables/boletos/CampoRemessa.h"

#include "shared/texto/Acentos.h"

#include <algorithm>
#include <stdexcept>

namespace pellurix {

TD_CAMPO_INFO campo(int inicio, int fim, TipoCampo tipo, const QString& conteudo)
{
    if (fim < inicio)
        throw std::logic_error("campo de remessa com fim antes do início");
    return TD_CAMPO_INFO { inicio, fim, fim - inicio + 1, tipo, conteudo };
}

QString Formata_Campo(int /*inicio*/, int tamanho, const QString& conteudo, TipoCampo tipo)
{
    // Every earlier field was written at its full size, so the field starts at the content's first character.
    QString texto = conteudo.left(tamanho);
    // Most fields are digits and plain capitals: the accent tables only for a text that has something else.
    const bool soAscii = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!soAscii)
        texto = Substitui_Acentos(Retira_Acentos(texto));
    if (texto.size() < tamanho) {
        const QString enchimento(tamanho - texto.size(), tipo == TipoCampo::Num ? QLatin1Char('0') : QLatin1Char(' '));
        texto = tipo == TipoCampo::Num ? enchimento + texto : texto + enchimento;
    }
    for (QChar& c : texto) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return texto;
}

QString Monta_Linha(const RegistroRemessa& registro, int largura)
{
    QString linha;
    linha.reserve(largura);
    for (const TD_CAMPO_INFO& c : registro) {
        if (c.inicio != linha.size() + 1)
            throw std::logic_error("tabela de campos da remessa fora de ordem na posição " + std::to_string(c.inicio));
        const QStringView texto = QStringView(c.conteudo).left(c.tamanho);
        const bool soAscii = std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
        if (!soAscii) {
            linha += Formata_Campo(c.inicio, c.tamanho, c.conteudo, c.tipo);
            continue;
        }
        // The common case written in place: the same text Formata_Campo gives, without its temporaries.
        const qsizetype falta = c.tamanho - texto.size();
        if (c.tipo == TipoCampo::Num)
            linha.append(QString(falta, QLatin1Char('0')));
        for (const QChar ch : texto)
            linha.append(ch >= QLatin1Char('a') && ch <= QLatin1Char('z') ? QChar(ch.unicode() - 'a' + 'A') : ch);
        if (c.tipo == TipoCampo::Txt)
            linha.append(QString(falta, QLatin1Char(' ')));
    }
    if (linha.size() != largura)
        throw std::logic_error("registro da remessa com largura " + std::to_string(linha.size()));
    return linha;
}

} // namespace pellurix
