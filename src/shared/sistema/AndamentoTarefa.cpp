/*
 * Shows the progress of a long run through one of two process-wide windows, opening it in the
 * constructor, thinning the position updates and closing it in the destructor.
 */
#include "shared/sistema/AndamentoTarefa.h"

#include <algorithm>

namespace pellurix {

namespace {

JanelaAndamento& janelaRegistrada()
{
    static JanelaAndamento janela;
    return janela;
}

JanelaAndamento& janelaDefinida()
{
    static JanelaAndamento janela;
    return janela;
}

const JanelaAndamento& janelaAtual()
{
    // Only `mostrar` decides: an installed window without it is passed over whole, even if its
    // other functions are set.
    return janelaDefinida().mostrar ? janelaDefinida() : janelaRegistrada();
}

} // namespace

// The step is a whole hundredth, at least 1: a maximum of 250 gives 2, so position 1 is not told
// and 2 is. A negative maximum counts as 0.
AndamentoTarefa::AndamentoTarefa(const QString& texto, int maximo)
    : m_texto(texto)
    , m_maximo(std::max(maximo, 0))
    , m_passo(std::max(m_maximo / 100, 1))
{
    if (janelaAtual().mostrar)
        janelaAtual().mostrar(m_texto, m_maximo);
}

AndamentoTarefa::~AndamentoTarefa()
{
    if (janelaAtual().fechar)
        janelaAtual().fechar();
}

void AndamentoTarefa::avancar(int posicao)
{
    if (posicao - m_mostrado < m_passo && posicao < m_maximo)
        return;
    m_mostrado = posicao;
    if (janelaAtual().atualizar)
        janelaAtual().atualizar(m_texto, posicao);
}

void AndamentoTarefa::avancar(int posicao, const QString& texto)
{
    m_texto = texto;
    m_mostrado = posicao;
    if (janelaAtual().atualizar)
        janelaAtual().atualizar(m_texto, posicao);
}

bool AndamentoTarefa::cancelado() const
{
    return janelaAtual().cancelado && janelaAtual().cancelado();
}

void registrarJanelaAndamento(JanelaAndamento janela)
{
    janelaRegistrada() = std::move(janela);
}

void definirJanelaAndamento(JanelaAndamento janela)
{
    janelaDefinida() = std::move(janela);
}

} // namespace pellurix
