/*
 * Checks which action a key press stands for, given the page, the modifiers and whether the note
 * is busy. Acao_Da_Tecla only names the action, so a plain NotaEntrada is enough, with no database
 * or window. A row in the table is tried twice, first idle and then busy.
 */
#include "nfe/entry/TeclasNF.h"

#include <gtest/gtest.h>

namespace pellurix::nfe {
namespace {

TEST(TeclasNF, MapaPorPagina)
{
    // The same key changes meaning with the page: Escape closes on step 1 but goes back on step 3.
    // The two Home rows differ only in the modifier, to show that Ctrl is required.
    const struct {
        int pagina;
        int tecla;
        Qt::KeyboardModifiers mods;
        AcaoTecla acao;
    } casos[] = {
        { PaginaPasso1, Qt::Key_F12, Qt::NoModifier, AcaoTecla::AvancarAssistente },
        { PaginaPasso1, Qt::Key_Escape, Qt::NoModifier, AcaoTecla::Fechar },
        { PaginaPasso3, Qt::Key_Return, Qt::NoModifier, AcaoTecla::AvancarAssistente },
        { PaginaPasso3, Qt::Key_Escape, Qt::NoModifier, AcaoTecla::VoltarAssistente },
        { PaginaPasso4, Qt::Key_Home, Qt::ControlModifier, AcaoTecla::InicioAssistente },
        { PaginaPasso4, Qt::Key_Home, Qt::NoModifier, AcaoTecla::Nenhuma },
        { PaginaCabecalho, Qt::Key_F12, Qt::NoModifier, AcaoTecla::ProsseguirItens },
        { PaginaCabecalho, Qt::Key_Escape, Qt::NoModifier, AcaoTecla::VoltarParaAssistente },
        { PaginaItens, Qt::Key_Delete, Qt::ControlModifier, AcaoTecla::ExcluirItem },
        { PaginaItens, Qt::Key_F12, Qt::NoModifier, AcaoTecla::ProsseguirTotal },
        { PaginaFechamento, Qt::Key_F12, Qt::NoModifier, AcaoTecla::Gravar },
        { PaginaFechamento, Qt::Key_F4, Qt::NoModifier, AcaoTecla::GerarParcelas },
        { PaginaFechamento, Qt::Key_Escape, Qt::NoModifier, AcaoTecla::VoltarItens },
        { PaginaEnvio, Qt::Key_F12, Qt::NoModifier, AcaoTecla::FecharEnvio },
    };
    for (const auto& c : casos) {
        NotaEntrada nota;
        nota.pagina = c.pagina;
        EXPECT_EQ(Acao_Da_Tecla(nota, c.tecla, c.mods, true), c.acao) << c.pagina << " " << c.tecla;
        nota.bOcupado = true; // while saving or sending no key acts
        EXPECT_EQ(Acao_Da_Tecla(nota, c.tecla, c.mods, true), AcaoTecla::Ignorada);
    }
    NotaEntrada envio;
    envio.pagina = PaginaEnvio;
    // The last argument alone decides here: with true F12 closes the sending page, as in the
    // table, and with false it is ignored.
    EXPECT_EQ(Acao_Da_Tecla(envio, Qt::Key_F12, Qt::NoModifier, false), AcaoTecla::Ignorada);
}

} // namespace
} // namespace pellurix::nfe
