#include "shared/estados/EstadosDocumentos.h"

#include "shared/vendas/VendaGuardada.h"

#include <QStringList>
#include <gtest/gtest.h>

// Every pair of a document's state and a change, walked against the table each kind must follow, written here apart
// from the program's: a change from a state not listed is refused, and a listed one leaves the state it names.
namespace pellurix {
namespace {

// Columns: Gravar, AlterarDados, Fechar, Reabrir, Quitar, CancelarQuitacao, Cancelar, Excluir, Devolver, EmitirNota.
// Cells: the state left (A open, F closed, Q settled, C cancelled, X deleted), "-" refused.
struct LinhaEsperada {
    EstadoVenda de;
    const char* celulas;
};

const LinhaEsperada kPedido[] = {
    { EstadoVenda::Aberta, "- - - - - - - - - -" },
    { EstadoVenda::Fechada, "F - - - Q - C - F F" },
    { EstadoVenda::Quitada, "Q - - - - F C - Q Q" },
    { EstadoVenda::Cancelada, "- - - - - - - - - -" },
    { EstadoVenda::Excluida, "- - - - - - - - - -" },
};

const LinhaEsperada kOrdemServico[] = {
    { EstadoVenda::Aberta, "A A F - - - C X - A" },
    { EstadoVenda::Fechada, "- F - A Q - C - F F" },
    { EstadoVenda::Quitada, "- Q - - - F C - Q Q" },
    { EstadoVenda::Cancelada, "- - - - - - - - - -" },
    { EstadoVenda::Excluida, "- - - - - - - - - -" },
};

QString letra(std::optional<EstadoVenda> e)
{
    if (!e)
        return QStringLiteral("-");
    switch (*e) {
    case EstadoVenda::Aberta:
        return QStringLiteral("A");
    case EstadoVenda::Fechada:
        return QStringLiteral("F");
    case EstadoVenda::Quitada:
        return QStringLiteral("Q");
    case EstadoVenda::Cancelada:
        return QStringLiteral("C");
    case EstadoVenda::Excluida:
        break;
    }
    return QStringLiteral("X");
}

void conferir(EspecieVenda especie, const LinhaEsperada (&tabela)[5], const char* nome)
{
    int pares = 0;
    for (const LinhaEsperada& linha : tabela) {
        const QStringList celulas = QString::fromLatin1(linha.celulas).split(QLatin1Char(' '));
        ASSERT_EQ(celulas.size(), int(std::size(kMudancasVenda)));
        for (int m = 0; m < celulas.size(); ++m) {
            EXPECT_EQ(letra(Estado_Apos(especie, linha.de, kMudancasVenda[m])), celulas.at(m))
                << nome << ": estado " << letra(linha.de).toStdString() << ", mudança " << m;
            ++pares;
        }
    }
    EXPECT_EQ(pares, int(std::size(kEstadosVenda) * std::size(kMudancasVenda)));
}

TEST(EstadosDocumentos, VendaCadaParDeEstadoEMudanca)
{
    conferir(EspecieVenda::Pedido, kPedido, "venda");
}

TEST(EstadosDocumentos, OrdemDeServicoCadaParDeEstadoEMudanca)
{
    conferir(EspecieVenda::OrdemServico, kOrdemServico, "O.S.");
}

TEST(EstadosDocumentos, CompraCadaParDeEstadoEMudanca)
{
    for (const EstadoCompra e : kEstadosCompra) {
        for (const MudancaCompra m : kMudancasCompra)
            EXPECT_EQ(Mudanca_Compra_Permitida(e, m), e != EstadoCompra::Paga) << int(e) << " " << int(m);
    }
}

// The stored row as each kind reads it: a sale saved is closed whatever an older cancelled settlement left in its
// status; a service order is open until closed.
TEST(EstadosDocumentos, EstadoDaLinhaGuardada)
{
    const struct {
        const char* tipo;
        const char* status;
        const char* cancelado;
        EstadoVenda estado;
    } casos[] = {
        { "PED", "F", "N", EstadoVenda::Fechada },
        { "PED", "A", "N", EstadoVenda::Fechada },
        { "PED", "Q", "", EstadoVenda::Quitada },
        { "PED", "Q", "S", EstadoVenda::Cancelada },
        { "ORC", "F", "N", EstadoVenda::Fechada },
        { "ECF", "Q", "N", EstadoVenda::Quitada },
        { "OS", "A", "N", EstadoVenda::Aberta },
        { "OS", "", "N", EstadoVenda::Aberta },
        { "OS", "F", "N", EstadoVenda::Fechada },
        { "OS", "Q", "N", EstadoVenda::Quitada },
        { "OSO", "A", "N", EstadoVenda::Aberta },
        { "OS", "F", "S", EstadoVenda::Cancelada },
    };
    for (const auto& c : casos) {
        const QString tipo = QString::fromLatin1(c.tipo);
        EXPECT_EQ(Estado_Venda(Especie_Venda(tipo), QString::fromLatin1(c.status), QString::fromLatin1(c.cancelado)),
            c.estado)
            << c.tipo << " " << c.status << " " << c.cancelado;
    }
    for (const EstadoVenda e : { EstadoVenda::Aberta, EstadoVenda::Fechada, EstadoVenda::Quitada })
        EXPECT_EQ(Estado_Venda(EspecieVenda::OrdemServico, Status_Venda(e), QStringLiteral("N")), e);
}

// A refusal says what another workstation did, from the state seen to the state stored.
TEST(EstadosDocumentos, RecusaDizOQueAOutraEstacaoFez)
{
    const struct {
        const char* tipo;
        std::optional<EstadoVenda> vista, agora;
        bool naTela;
        const char* texto;
    } casos[] = {
        { "OS", EstadoVenda::Aberta, EstadoVenda::Fechada, true,
            "A O.S. OS01-1 foi fechada em outra estação depois de aberta nesta tela. Nada foi gravado." },
        { "OS", EstadoVenda::Fechada, EstadoVenda::Aberta, false,
            "A O.S. OS01-1 foi reaberta em outra estação depois de escolhida nesta tela. Nada foi gravado." },
        { "OS", EstadoVenda::Quitada, EstadoVenda::Fechada, false,
            "A O.S. OS01-1 teve a quitação cancelada em outra estação depois de escolhida nesta tela. Nada foi "
            "gravado." },
        { "OS", EstadoVenda::Aberta, std::nullopt, true,
            "A O.S. OS01-1 foi excluída em outra estação depois de aberta nesta tela. Nada foi gravado." },
        { "PED", EstadoVenda::Fechada, EstadoVenda::Cancelada, true,
            "O pedido OS01-1 foi cancelado em outra estação depois de aberto nesta tela. Nada foi gravado." },
        { "PED", EstadoVenda::Fechada, EstadoVenda::Fechada, true,
            "O pedido OS01-1 foi alterado em outra estação depois de aberto nesta tela. Nada foi gravado." },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto_Venda_Mudou(QString::fromLatin1(c.tipo), QStringLiteral("OS01-1"), c.vista, c.agora, c.naTela)
                      .toStdString(),
            c.texto);
}

} // namespace
} // namespace pellurix
