#pragma once

#include <QString>

// What a screen that starts an NFC-e emission lends to the flow: where the progress lines, the XML texts
// and the answers are shown, the labels of the note, the interrupt flag the user ticks and the attempt
// counter. Every member has a harmless default, so a host lends only what it shows; the flow reads the
// interrupt flag and the counter between attempts.
namespace pellurix {

class HostEmissaoNFCe {
public:
    virtual ~HostEmissaoNFCe() = default;

    // The log text box: one line per step, already prefixed with the time.
    virtual void acrescentarLog(const QString& linha) { (void)linha; }
    virtual void limparLog() { }
    // The XML boxes: the note to sign, the signed note, the answers of the tax authority.
    enum class Caixa { XmlParaAssinar, XmlAssinado, Resposta };
    virtual void acrescentarXml(Caixa caixa, const QString& texto) { (void)caixa, (void)texto; }
    virtual void limparXml() { }
    // The signed note shown in the host, which a retry sends again; empty when the host shows none.
    virtual QString xmlAssinado() const { return {}; }

    // The labels: number, status, access key, protocol; and "Pronto" at the end of each run.
    virtual void atualizarRotulos(
        const QString& numero, const QString& status, const QString& chave, const QString& protocolo)
    {
        (void)numero, (void)status, (void)chave, (void)protocolo;
    }
    virtual void exibirPronto() { }
    // The host's NFC-e page, shown when a duplicity is renumbered.
    virtual void mostrarPaginaNFCe() { }

    // The interrupt check box; a host that lends none can never be interrupted.
    virtual bool temInterrupcao() const { return false; }
    virtual bool interrompido() const { return false; }
    virtual void definirInterrompido(bool marcado) { (void)marcado; }
    // The attempt counter (a whole number as text); a host that lends none gets no retries.
    virtual bool temContador() const { return false; }
    virtual QString contador() const { return {}; }
    virtual void definirContador(const QString& texto) { (void)texto; }

    // The wait window shown while a step runs (empty text: closed).
    virtual void mostrarEspera(const QString& texto) { (void)texto; }
    virtual void fecharEspera() { }
};

} // namespace pellurix
