#pragma once

#include "dfe/core/texto/FusoHorario.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/nfe/eventos/EventoNFe.h"

// A batch of events (envEvento): written for the authority, or filled back from a stored event text.
namespace pellurix::dfe::nfe {

class TEventoNFe {
public:
    TGerador Gerador;
    qint64 idLote = 0;
    TInfEventoCollection Evento;
    QString Versao; // of envEvento, each evento and detEvento, and verEvento
    TTimeZoneConf TimeZoneConf; // the offset of the date-times

    // The batch into Gerador.ArquivoFormatoXML; stores each event's identifier in its Id. True when no
    // alert was recorded; the whole batch is written anyway.
    bool GerarXML();
    // Adds one event filled from an evento or procEventoNFe text (with the answer when present); the
    // answer reader's result.
    bool LerXMLFromString(const QString& xml);
    // The same from a file; a file that cannot be read raises.
    bool LerXML(const QString& arquivo);

private:
    void gerarEvento(TInfEventoCollectionItem& item);
    void gerarAutor(const TInfEvento& e);
    void gerarDetalhe(const TInfEvento& e, const QString& modelo);
    void gerarAutorEvento(const TDetEvento& d); // cOrgaoAutor, tpAutor, verAplic
    void gerarDestEPEC(const TDetEvento& d, bool nfe);
    void texto(const QString& id, const QString& tag, int min, int max, const QString& valor,
        const QString& descricao = {}, int ocorrencia = 1);
    void inteiro(const QString& id, const QString& tag, int min, int max, qint64 valor, const QString& descricao = {});
    QString dataHora(const QDateTime& momento, int codigoUF) const;
};

} // namespace pellurix::dfe::nfe
