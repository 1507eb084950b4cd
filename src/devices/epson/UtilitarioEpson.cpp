/*
 * Sends a chosen item's calls to the maker's library and turns the answers into a panel and a
 * query message. executar checks the right, lays out each call's arguments as machine words and
 * passes them through chamarPalavras in list order, stopping at a call that yields no code. The
 * last code stays in m_ultimoRetorno, which atualizaRetorno reads to choose between success and
 * error, so the state is read after the calls and never before them.
 */
#include "devices/epson/UtilitarioEpson.h"

#include "devices/BibliotecaFabricante.h"
#include "devices/epson/EstadoEpson.h"
#include "devices/epson/FuncoesEpson.h"
#include "shared/core/Win1252.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace pellurix {

namespace {
// Takes the text up to the first zero byte, or the whole buffer when there is none; the bounded
// length keeps the search inside the buffer. Blanks that the library did not overwrite stay in the
// result, which is why the state codes are trimmed by the caller.
QString lidoUtilitarioEpson(const QByteArray& buffer)
{
    return deWin1252(buffer.left(int(qstrnlen(buffer.constData(), size_t(buffer.size())))));
}

// Calls the named function with its arguments as machine words (texts and buffers by address, numbers by
// value): the library's functions take only 32-bit numbers and addresses.
std::optional<int> chamarPalavras(BibliotecaFabricante& b, const char* nome, const std::vector<std::intptr_t>& a)
{
    // The number of arguments is fixed in each written-out call, so the vector's size picks the
    // matching one. Twelve words or more end in nullopt, which executar treats like a call that
    // gave no code.
    switch (a.size()) {
    case 0:
        return b.chamar(nome);
    case 1:
        return b.chamar(nome, a[0]);
    case 2:
        return b.chamar(nome, a[0], a[1]);
    case 3:
        return b.chamar(nome, a[0], a[1], a[2]);
    case 4:
        return b.chamar(nome, a[0], a[1], a[2], a[3]);
    case 5:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4]);
    case 6:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    case 10:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    case 11:
        return b.chamar(nome, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
    default:
        return std::nullopt; // no function of the screen takes more
    }
}
} // namespace

UtilitarioEpson::UtilitarioEpson(BibliotecaFabricante& biblioteca)
    : m_biblioteca(biblioteca)
{
}

void UtilitarioEpson::atualizaRetorno(const QString& comando)
{
    // Cleared first, so that the early return below cannot leave the states of an earlier command
    // on the panel.
    m_painel = {};
    // The library writes straight into these four buffers, so their lengths must cover what it
    // writes.
    QByteArray impressora(16, ' ');
    QByteArray fiscal(16, ' ');
    QByteArray retorno(4, ' ');
    QByteArray execucao(100, ' ');
    const std::optional<int> estado = m_biblioteca.chamar(
        epson::ObterEstadoImpressoraEX, impressora.data(), fiscal.data(), retorno.data(), execucao.data());
    m_painel.comando = comando;
    m_painel.execucao = lidoUtilitarioEpson(execucao);
    // Here the state query itself failed: the panel says ERRO whatever the command returned, and
    // both states stay empty.
    if (!estado || *estado != 0) {
        m_painel.retorno = QStringLiteral("ERRO");
        return;
    }
    // The query worked, so the outcome is the command's own code: with m_ultimoRetorno at 1 the
    // panel shows ERRO and still describes both states.
    m_painel.retorno = m_ultimoRetorno != 0 ? QStringLiteral("ERRO") : QStringLiteral("SUCESSO");
    m_painel.estadoImpressora = epson::Descreve_Estado_Impressora(lidoUtilitarioEpson(impressora).trimmed());
    m_painel.estadoFiscal = epson::Descreve_Estado_Fiscal(lidoUtilitarioEpson(fiscal).trimmed());
}

bool UtilitarioEpson::executar(const ItemUtilitarioEpson& item, QString* mensagem)
{
    if (mensagem)
        mensagem->clear();
    if (item.chamadas.isEmpty())
        return false;
    // A fiscal command changes the printer's fiscal memory or settings: the user's right, or the
    // technician, first.
    if (!item.direito.isEmpty() && !Verifica_Acesso(item.direito, false)
        && !Pede_Autorizacao_Tecnica(QStringLiteral("Utilitário ECF Epson: ") + item.nome)) {
        ExibeMsg(QStringLiteral("A função ") + item.nome
                + QStringLiteral(" é um comando fiscal e exige a permissão do usuário ou a autorização do técnico."
                                 "||Nada foi enviado à impressora."),
            QStringLiteral("UTILITÁRIO ECF EPSON"), MsgAviso);
        return false;
    }
    QStringList buffers;
    std::deque<QByteArray> textos; // alive until the calls end
    // A deque keeps its elements in place on push_back. A growing vector would move the integers
    // and leave the addresses already stored in palavras and bandeiras dangling.
    std::deque<int> numeros;
    const ChamadaEpson* ultima = nullptr;
    for (const ChamadaEpson& chamada : item.chamadas) {
        std::vector<std::intptr_t> palavras;
        std::vector<QByteArray*> preenchidos;
        std::vector<int*> bandeiras;
        for (const ArgumentoEpson& a : chamada.argumentos) {
            switch (a.tipo) {
            case ArgumentoEpson::Texto:
                textos.push_back(paraWin1252(a.texto));
                palavras.push_back(reinterpret_cast<std::intptr_t>(textos.back().data()));
                break;
            case ArgumentoEpson::Inteiro:
                palavras.push_back(a.numero);
                break;
            case ArgumentoEpson::Buffer:
                // For a buffer, numero is its length: 20 gives twenty blanks. The pointer in
                // preenchidos finds the same bytes again after the call.
                textos.push_back(QByteArray(a.numero, ' '));
                preenchidos.push_back(&textos.back());
                palavras.push_back(reinterpret_cast<std::intptr_t>(textos.back().data()));
                break;
            case ArgumentoEpson::Bandeira:
            // Both kinds travel as the address of an integer that starts at numero; they differ
            // only in how the final message words the result.
            case ArgumentoEpson::Ponteiro:
                numeros.push_back(a.numero);
                bandeiras.push_back(&numeros.back());
                palavras.push_back(reinterpret_cast<std::intptr_t>(&numeros.back()));
                break;
            }
        }
        const QByteArray nome = chamada.funcao.toLatin1();
        const std::optional<int> codigo = chamarPalavras(m_biblioteca, nome.constData(), palavras);
        if (!codigo)
            return false;
        m_ultimoRetorno = *codigo;
        ultima = &chamada;
        // Emptied for each call, so that at the end the list holds the outputs of the call that
        // ultima points to.
        buffers.clear();
        for (QByteArray* b : preenchidos)
            buffers << lidoUtilitarioEpson(*b);
        // Numbers go after all the texts, whatever the argument order: a flag followed by a buffer
        // gives the buffer's text at 0 and the flag at 1.
        int indice = 0;
        for (const ArgumentoEpson& a : chamada.argumentos)
            if (a.tipo == ArgumentoEpson::Bandeira || a.tipo == ArgumentoEpson::Ponteiro)
                buffers << QString::number(*bandeiras[size_t(indice++)]);
    }
    if (item.atualizaPainel)
        atualizaRetorno(item.nome);
    // A nonzero code still returns true, because the call was made; the message just stays empty.
    if (m_ultimoRetorno != 0 || !mensagem || !ultima)
        return true;
    if (item.mensagem) {
        *mensagem = item.mensagem(buffers);
        return true;
    }
    // The labels of the last call's outputs, each with what the library wrote.
    QStringList linhas;
    // Walks buffers in step with the arguments. It advances for unlabelled outputs too, otherwise
    // a label after an unlabelled buffer would get that buffer's text.
    int b = 0;
    for (const ArgumentoEpson& a : ultima->argumentos) {
        if (a.tipo == ArgumentoEpson::Buffer && !a.rotulo.isNull())
            linhas << a.rotulo + buffers.value(b);
        if (a.tipo == ArgumentoEpson::Buffer)
            ++b;
    }
    // The second pass goes on from where b stopped, at the first number after the texts. A flag at
    // 1 shows rotulo, any other value rotuloDesligado.
    for (const ArgumentoEpson& a : ultima->argumentos) {
        if (a.tipo == ArgumentoEpson::Bandeira)
            linhas << (buffers.value(b) == QLatin1String("1") ? a.rotulo : a.rotuloDesligado);
        else if (a.tipo == ArgumentoEpson::Ponteiro && !a.rotulo.isNull())
            linhas << a.rotulo + buffers.value(b);
        if (a.tipo == ArgumentoEpson::Bandeira || a.tipo == ArgumentoEpson::Ponteiro)
            ++b;
    }
    *mensagem = linhas.join(QStringLiteral("\r\n"));
    return true;
}

} // namespace pellurix
