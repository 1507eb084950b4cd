#pragma once

#include "config/CamposConfig.h"

#include <QObject>
#include <functional>

class QComboBox;

// The rules of the tabs "NF", "NFC-e" and "NFS-e" of the configuration screen: the confirmations of the
// contingency boxes, the workstation printer written at once, the layout warning, the technician's
// authorisation of the NFS-e switches, the services of a CNAE and the fields that take digits only.
namespace pellurix {

class ControlesConfig;

class RegrasAbasNotas : public QObject {
public:
    // `carregando` is the screen's flag: while it is on, no rule asks or writes anything.
    RegrasAbasNotas(ControlesConfig& controles, const bool& carregando, QObject* pai);

    void ligar();
    // The lists filled from the machine and the data files, before the values are shown.
    void antesDeMostrar();
    // The states that follow the values, and the notes of the load.
    void depoisDeMostrar(const ValoresTela& tela);

    void contingenciaAutomaticaClick(bool marcado);
    void duasViasClick(bool marcado);
    void consultarAntesClick(bool marcado);
    void layoutNFCeMudou();
    void impressoraEscolhida();
    void emissaoDiretaMudou(bool direta);
    void cnaeEscolhido();
    void crtMudou(int posicao);
    void escolherLogo();
    void escolherPastaManager(const QString& controle);

    // The file and folder dialogs (tests answer them): the chosen path, empty when cancelled.
    std::function<QString(const QString& inicial)> escolherArquivoLogo;
    std::function<QString(const QString& inicial)> escolherPasta;

private:
    void mostrarAvisoListasServicos();
    // A button placed right of a field of the tab.
    QWidget* botaoAoLado(const char* controle, const char* nome, const QString& dica);
    QComboBox* lista(const char* nome) const;
    void pedirTecnico(QObject* controle, const QString& operacao);

    ControlesConfig& m_controles;
    const bool& m_carregando;
    int m_salaoAnterior = -1;
    QString m_ultimaPasta; // the folder last chosen with the "Manager" buttons
};

} // namespace pellurix
