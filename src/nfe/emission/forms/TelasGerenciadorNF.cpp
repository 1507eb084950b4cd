/*
 * Connects the code that acts on an NF-e after emission to its windows, by installing callbacks
 * for the pause, the manager, the voiding dialog and the correction letter's notice. The windows
 * are built when a callback runs, with the window active at that moment as parent.
 */
#include "nfe/emission/forms/TelasGerenciadorNF.h"

#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfe/emission/forms/TF_NF999_CCe_Aviso.h"
#include "nfe/emission/forms/TF_NF999_Inutiliza_Nr_NF.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/forms/Espera.h"
#include "shared/seguranca/Acesso.h"

#include <QApplication>

namespace pellurix {

void registrarTelasGerenciadorNF(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    nfe::definirEsperaNF([](int ms) { Espera_Processando(quint32(ms)); });
    nfe::definirAberturaGerenciadorNF(&Abre_Gerenciador_NF);
    // The order consultation's "Inutilizar Nr" for an NF-e of the logged branch.
    acoesFiscaisConsulta().inutilizarNFe = [](int numero, int chave, const QString& origem) {
        // Number 120 is passed on as "120"; zero or a negative number becomes an empty text.
        TF_NF999_Inutiliza_Nr_NF tela(
            { origem, chave, numero > 0 ? QString::number(numero) : QString() }, QApplication::activeWindow());
        tela.exec();
    };
    // One lambda serves both openings: the entry form passes its own politica, the menu a default
    // one.
    const auto abrirAviso = [](const nfe::PoliticaFamiliaNF& politica) {
        TF_NF999_CCe_Aviso aviso(QApplication::activeWindow(), politica);
        aviso.exec();
    };
    // The entry form's other functions check the right themselves; the menu checks it here.
    nfe::definirAvisoCartaCorrecao(abrirAviso);
    registrar(QStringLiteral("TF_NF999_CCe_Aviso"), [abrirAviso] {
        if (Verifica_Acesso(QStringLiteral("NFE_CCE"), true))
            abrirAviso({});
    });
}

QString Abre_Gerenciador_NF(const nfe::OrigemGerenciadorNF& origem)
{
    return TF_Cons_VenNF::Abre_Gerenciador_NF(QApplication::activeWindow(), origem);
}

} // namespace pellurix
