/*
 * Holds the set of window callbacks the TEF routines call, with headless defaults in place until
 * real ones are installed. definirTelasTef replaces the whole set, and the short functions at the
 * end forward to whatever it holds at the moment of the call. The set is one static object without
 * a lock, so it must not be replaced while another thread may be calling through it.
 */
#include "devices/tef/TelasTef.h"

#include "devices/tef/CancelamentoTef.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/sistema/AvisoAguarde.h"

namespace pellurix::tef {

namespace {
// The closable wait works through iStatusTarefa: opening sets 1, which also clears an earlier
// stop, 3 reads as stopped, and closing sets 0.
TelasTef telasPadrao()
{
    TelasTef t;
    t.mostrarAguarde = [](const QString& texto) { mostrarAvisoAguarde(texto); };
    t.fecharAguarde = [] { fecharAvisoAguarde(); };
    t.mostrarAguardeEncer = [](const QString& texto) {
        estadoInterface().iStatusTarefa = 1;
        mostrarAvisoAguarde(texto);
    };
    t.parado = [] { return estadoInterface().iStatusTarefa == 3; };
    t.fecharAguardeEncer = [] {
        estadoInterface().iStatusTarefa = 0;
        fecharAvisoAguarde();
    };
    t.exibirMensagem = [](const QStringList&, int) {};
    t.bloquearEntrada = [](bool bloquear) { estadoInterface().bEntradaBloqueada = bloquear; };
    t.ativarJanela = [](const QString&) {};
    t.cancelar = [](const DadosCancelamentoTef& dados) { return Confirma_Cancelamento_Tef(dados) == 1; };
    return t;
}

TelasTef& instaladas()
{
    static TelasTef telas = telasPadrao();
    return telas;
}
} // namespace

void definirTelasTef(TelasTef telas)
{
    // Empty members are filled from a fresh default set, not from the installed one, so a later
    // call that leaves a member empty returns it to headless behaviour.
    const TelasTef padrao = telasPadrao();
    auto manter = [](auto& membro, const auto& reserva) {
        if (!membro)
            membro = reserva;
    };
    manter(telas.mostrarAguarde, padrao.mostrarAguarde);
    manter(telas.fecharAguarde, padrao.fecharAguarde);
    manter(telas.mostrarAguardeEncer, padrao.mostrarAguardeEncer);
    manter(telas.parado, padrao.parado);
    manter(telas.fecharAguardeEncer, padrao.fecharAguardeEncer);
    manter(telas.exibirMensagem, padrao.exibirMensagem);
    manter(telas.bloquearEntrada, padrao.bloquearEntrada);
    manter(telas.ativarJanela, padrao.ativarJanela);
    manter(telas.cancelar, padrao.cancelar);
    instaladas() = std::move(telas);
}

const TelasTef& telasTef()
{
    return instaladas();
}

void mostrarAguardeTef(const QString& texto)
{
    telasTef().mostrarAguarde(texto);
}

void fecharAguardeTef()
{
    telasTef().fecharAguarde();
}

void bloquearEntradaTef(bool bloquear)
{
    telasTef().bloquearEntrada(bloquear);
}

void ativarJanelaTef(const QString& titulo)
{
    telasTef().ativarJanela(titulo);
}

} // namespace pellurix::tef
