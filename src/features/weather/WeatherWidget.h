#pragma once

#include "features/weather/WeatherData.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TideService;
class UserDefaults;
class WeatherService;

// The weather and tides card of the home screen: the current weather of the chosen place on a
// gradient of its sky, its details, and the coming high and low waters at the chosen tide station.
// The place is changed in place on the card; the station in a picker that searches the station
// list. The card starts the weather service's refresh when it comes on screen, and fetches the
// tides then when a station is chosen and none are held.
class WeatherWidget : public QWidget {
    Q_OBJECT
public:
    // The station list's roles beside the display text: the id, the label, the state, and whether
    // the row is the chosen station (it carries the checkmark).
    enum StationRole { stationIDRole = Qt::UserRole, stationLabelRole, stationStateRole, currentStationRole };

    WeatherWidget(WeatherService &weather, TideService &tides, QWidget *parent = nullptr);
    // Over the application's services.
    explicit WeatherWidget(UserDefaults &defaults, QWidget *parent = nullptr);

    // The sky behind the card: the reading's code and, for a clear sky, day (06:00–19:59) or night.
    static std::pair<QColor, QColor> cardGradient(const std::optional<WeatherData> &weather, int hour);
    // "now", "1m", "120m": whole minutes since the reading.
    static QString ageLabel(const WeatherData &weather, const QDateTime &now);
    // "Light" for force 1 and 2, … "Hurricane": the first word of the force's name.
    static QString beaufortWord(int force);
    // The station chip: the station's name before its first comma, or "Set Station".
    static QString stationChipText(const QString &stationID, const QString &stationName);

    // Opens the place editor with the current place; what is typed there is kept until it is
    // committed or cancelled, whatever redraws the card meanwhile.
    void openLocationEditor();
    bool isEditingLocation() const { return m_editingLocation; }
    const QString &locationDraft() const { return m_locationDraft; }
    // Stores the place exactly as typed (an empty one too) and fetches its weather.
    void commitLocation(const QString &text);
    // The station picker (a dialog over the card). It opens with the last search text and list,
    // loads the whole list again, and searches as the text changes.
    QWidget *openStationPicker();
    const QString &stationSearch() const { return m_stationSearch; }
    const QList<TideStation> &stationResults() const { return m_stationResults; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QCoro::Task<> loadStations(QString text);
    QCoro::Task<> refreshBoth();
    void showStationResults();

    WeatherService &m_weather;
    TideService &m_tides;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_card = nullptr;
    bool m_editingLocation = false;
    QString m_locationDraft;
    int m_draftCursor = 0;
    QString m_stationSearch;
    QList<TideStation> m_stationResults;
    QPointer<QDialog> m_picker;
    QListWidget *m_stationList = nullptr;
    QLabel *m_stationCount = nullptr;
};