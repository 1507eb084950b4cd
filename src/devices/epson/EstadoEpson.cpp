/*
 * Turns the printer's words of zeros and ones into one line of Portuguese clauses. Each public
 * function goes through its word from left to right and joins the answers of two helpers: one
 * looks a group of characters up in a list, the other tests a single flag. Both cut the word
 * through the same reader, which counts from 1, and nothing is kept between calls.
 */
#include "devices/epson/EstadoEpson.h"

#include <initializer_list>
#include <utility>

namespace pellurix::epson {

namespace {
// Characters `inicio`..`inicio + tamanho - 1` (counted from 1) of the state word.
QString trecho(const QString& estado, int inicio, int tamanho)
{
    // QString::mid counts from 0, hence the minus 1. Past the end it gives a shorter or empty text
    // instead of failing.
    return estado.mid(inicio - 1, tamanho);
}

// The clause of the value the characters hold; nothing for a value outside the list.
QString clausula(const QString& estado, int inicio, int tamanho,
    std::initializer_list<std::pair<const char*, const char16_t*>> casos)
{
    const QString valor = trecho(estado, inicio, tamanho);
    for (const auto& [chave, texto] : casos)
        if (valor == QLatin1String(chave))
            return QString::fromUtf16(texto) + QStringLiteral(" - ");
    return {};
}

// "1" gives the first clause; anything else the second (none when it is empty).
QString bandeira(const QString& estado, int posicao, const char16_t* ligado, const char16_t* desligado = nullptr)
{
    // A position beyond the end of the word is not "1" either, so it takes the second clause.
    if (trecho(estado, posicao, 1) == QLatin1String("1"))
        return QString::fromUtf16(ligado) + QStringLiteral(" - ");
    return desligado ? QString::fromUtf16(desligado) + QStringLiteral(" - ") : QString();
}
} // namespace

QString Descreve_Estado_Impressora(const QString& e)
{
    // Positions 5, 13 and 14 give no text.
    return bandeira(e, 1, u"Impressora Offline", u"Impressora Online") + bandeira(e, 2, u"Erro de impressão")
        + bandeira(e, 3, u"Tampa superior aberta") + bandeira(e, 4, u"Gaveta = 1", u"Gaveta = 0")
        + clausula(e, 6, 2,
            { { "00", u"Estação recibo" }, { "01", u"Estação cheque" }, { "10", u"Estação Autenticação" },
                { "11", u"Leitura do MICR" } })
        + bandeira(e, 8, u"Aguardando retirada do papel") + bandeira(e, 9, u"Aguardando inserção do papel")
        + bandeira(e, 10, u"Sensor inferior da estação de cheque Acionado")
        + bandeira(e, 11, u"Sensor superior da estação do cheque Acionado")
        + bandeira(e, 12, u"Sensor de autenticação Acionado") + bandeira(e, 15, u"Sem papel")
        + bandeira(e, 16, u"Pouco papel");
}

QString Descreve_Estado_Fiscal(const QString& e)
{
    // "1100000000000001" gives "Modo Fiscalizado - Modo de operação normal - Memória Fiscal em
    // operação normal - Período de vendas fechado - Cupom Fiscal aberto - ". Positions 3, 7, 8 and
    // 10 to 12 are passed over.
    return clausula(e, 1, 2,
               { { "00", u"Modo bloqueado" }, { "10", u"Modo manufatura (Não-Fiscalizado)" },
                   { "11", u"Modo Fiscalizado" } })
        + bandeira(e, 4, u"Modo de Intervenção Técnica", u"Modo de operação normal")
        + clausula(e, 5, 2,
            { { "00", u"Memória Fiscal em operação normal" }, { "01", u"Memória Fiscal em esgotamento" },
                { "10", u"Memória Fiscal cheia" }, { "11", u"Erro de leitura/escrita da Memória Fiscal" } })
        + bandeira(e, 9, u"Período de vendas aberto", u"Período de vendas fechado")
        + clausula(e, 13, 4,
            { { "0000", u"Documento fechado" }, { "0001", u"Cupom Fiscal aberto" },
                { "0010", u"Comprovante de Crédito ou Débito" },
                { "0011", u"Estorno de Comprovante de Crédito ou Débito" }, { "0100", u"Relatório Gerencial" },
                { "1000", u"Comprovante Não-Fiscal" }, { "1001", u"Cheque ou autenticação" } });
}

} // namespace pellurix::epson
